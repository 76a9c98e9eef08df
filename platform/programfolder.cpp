#include "programfolder.h"

#include "nativefiles.h"

namespace solnea {

QString ExecutableFolder::path() const
{
    return executableFolder();
}

} // namespace solnea
