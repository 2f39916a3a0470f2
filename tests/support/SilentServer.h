#pragma once

#include <QString>

// A program that listens on a loopback port, takes connections and never answers them, as
// another program on the database's port would.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  QString port() const { return QString::number(port_); }

 private:
  int socket_ = -1;
  int port_ = 0;
};
