#pragma once

#include <QIcon>
#include <QString>

namespace app {

// The pictures of the main window's actions and of the program itself, drawn as vector shapes so that
// they stay sharp at every toolbar size and screen scale. Returns a null icon for a name without a
// picture. "app" is the program's own icon.
QIcon ActionIcon(const QString& name);

// Whether a picture exists for the name.
bool HasActionIcon(const QString& name);

}  // namespace app
