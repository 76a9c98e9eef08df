#include "privateruntimefolder.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace solnea {

PrivateRuntimeFolder::PrivateRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/solnea-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return;
    m_folder = QFile::decodeName(folder);
    qputenv("XDG_RUNTIME_DIR", folder);
}

PrivateRuntimeFolder::~PrivateRuntimeFolder()
{
    if (m_folder.isEmpty())
        return;
    QDir(m_folder).removeRecursively();
    qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace solnea
