#pragma once

#include <QDate>
#include <QString>

// What the model asks of the machine around it: today's date and the program's own folder.
// Tests install a double of their own to control both.
class Environment {
 public:
  virtual ~Environment() = default;

  virtual QDate today() const;
  // The folder of the program's executable, without a trailing "/".
  virtual QString programFolder() const;

  static Environment& current();
  // Replaces the environment (tests); nullptr restores the real one.
  static void install(Environment* environment);
};
