#pragma once

#include <QButtonGroup>
#include <QObject>
#include <initializer_list>

class QRadioButton;

// Option buttons of which at most one is selected, and which can also show none selected
// (a cleared record): the user selects one by clicking it; only the program clears them all.
class OptionGroup : public QObject {
  Q_OBJECT

 public:
  OptionGroup(std::initializer_list<QRadioButton*> options, QObject* parent);

  void select(QRadioButton* option);
  // Leaves every option unselected.
  void clear();
  // The selected option; nullptr when none is.
  QAbstractButton* selected() const { return group_->checkedButton(); }

 private:
  QButtonGroup* group_;
};
