#pragma once

#include <QIcon>
#include <QString>

// The small pictures of the client lists and of the country box, 16 x 16 pixels.
namespace ClientPictures {

// "S" company, "F" woman, "H" man, "N" private person; no picture for any other key.
QIcon client(const QString& key);

// The flag of a country of table `pays`; "Autres" has a plain grey one, and a country without
// a flag has no picture.
QIcon country(const QString& name);

}  // namespace ClientPictures
