#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <typeindex>

// Every window class has one window for the whole run, created on first use. Its load step
// (Form_Load, where the class has one) runs then, once, before anything else reaches it.
class Forms {
 public:
  template <class W>
  static W& get() {
    if (QWidget* existing = find(typeid(W))) return *static_cast<W*>(existing);
    auto* window = new W;
    add(typeid(W), window);
    if constexpr (requires { window->Form_Load(); }) window->Form_Load();
    return *window;
  }

  template <class W>
  static bool isLoaded() {
    return find(typeid(W)) != nullptr;
  }

  // Windows that other areas reach by a role rather than by their class, so that no area
  // includes another's windows to call back into them: the program provides each role once at
  // start (a document editor under its stored kind), the others find it by that name.
  static void provide(const QString& role, std::function<QWidget*()> window);
  // The window of a role, created and loaded on first use; nullptr when none is provided.
  static QWidget* byRole(const QString& role);
  template <class Interface>
  static Interface* byRole(const QString& role) {
    return dynamic_cast<Interface*>(byRole(role));
  }

  // Unloads every window (each is deleted once control returns to the event loop); the next
  // use of a class creates and loads a new window.
  static void unloadAll();

 private:
  static QWidget* find(std::type_index type);
  static void add(std::type_index type, QWidget* window);
};

// The window of class W, created and loaded on first use.
template <class W>
W& form() {
  return Forms::get<W>();
}
