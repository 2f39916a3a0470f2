/*
 * Groups radio buttons in a QButtonGroup so that one option can be selected directly, and all can
 * be cleared by briefly lifting the group's exclusivity.
 */
#include "windows/clients/OptionGroup.h"

#include <QRadioButton>

OptionGroup::OptionGroup(std::initializer_list<QRadioButton*> options, QObject* parent)
    : QObject(parent), group_(new QButtonGroup(this)) {
  for (QRadioButton* option : options) group_->addButton(option);
}

void OptionGroup::select(QRadioButton* option) {
  option->setChecked(true);
}

void OptionGroup::clear() {
  // An exclusive group refuses to uncheck its last checked button.
  group_->setExclusive(false);
  for (QAbstractButton* option : group_->buttons()) option->setChecked(false);
  // Restored after the loop, so that a later click again leaves at most one option selected.
  group_->setExclusive(true);
}
