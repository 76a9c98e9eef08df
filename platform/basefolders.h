// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace solnea {

// The user's base folders by the XDG base-directory rules: a relative or empty XDG_* value is
// ignored, HOME comes from the environment and else from the password database. Empty when
// there is no home at all (a system account without one): nothing is then kept on disk.
namespace BaseFolders {

QString home();
QString configHome(); // $XDG_CONFIG_HOME, else ~/.config
QString dataHome(); // $XDG_DATA_HOME, else ~/.local/share
QString cacheHome(); // $XDG_CACHE_HOME, else ~/.cache

} // namespace BaseFolders

} // namespace solnea
