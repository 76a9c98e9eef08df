#include "programfolder.h"

#include <QCoreApplication>

namespace solnea {

QString ExecutableFolder::path() const
{
    return QCoreApplication::applicationDirPath();
}

} // namespace solnea
