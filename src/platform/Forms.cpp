/*
 * Holds the registry behind Forms: one entry per window class, each held through a QPointer so
 * that a window deleted elsewhere reads as null, and a map from role names to the functions that
 * give their window.
 */
#include "platform/Forms.h"

#include <QPointer>
#include <map>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<std::type_index, QPointer<QWidget>>>& windows() {
  static std::vector<std::pair<std::type_index, QPointer<QWidget>>> list;
  return list;
}
std::map<QString, std::function<QWidget*()>>& roles() {
  static std::map<QString, std::function<QWidget*()>> provided;
  return provided;
}
}  // namespace

void Forms::provide(const QString& role, std::function<QWidget*()> window) { roles()[role] = std::move(window); }

QWidget* Forms::byRole(const QString& role) {
  const auto it = roles().find(role);
  return it == roles().end() ? nullptr : it->second();
}

QWidget* Forms::find(std::type_index type) {
  for (auto& [t, w] : windows()) {
    if (t == type) return w.data();
  }
  return nullptr;
}

void Forms::add(std::type_index type, QWidget* window) {
  // A deleted window's entry still matches in find() and yields nullptr, so get() builds a new
  // window and this erase drops the stale entry.
  std::erase_if(windows(), [&](auto& entry) { return entry.first == type; });
  windows().emplace_back(type, window);
}

void Forms::unloadAll() {
  // The registry is emptied first, so a later lookup builds a new window instead of finding one
  // queued for deletion.
  auto list = std::exchange(windows(), {});
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (QWidget* w = it->second.data()) {
      w->hide();
      w->deleteLater();
    }
  }
}
