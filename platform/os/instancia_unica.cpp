#include "platform/os/instancia_unica.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace os {

QString InstanciaUnica::pastaPadrao() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
    return QDir::tempPath();
}

InstanciaUnica::InstanciaUnica(const QString& nome, const QString& pasta) {
    // The temporary folder is shared by every user: the user id in the name keeps the lock per user.
    arquivo_ = QDir(pasta.isEmpty() ? pastaPadrao() : pasta)
                   .filePath(QStringLiteral("%1-%2.lock").arg(nome).arg(::getuid()));
    const QByteArray caminho = QFile::encodeName(arquivo_);
    int fd;
    do {
        fd = ::open(caminho.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return;
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        ocupada_ = errno == EWOULDBLOCK;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

InstanciaUnica::~InstanciaUnica() {
    // Closing the descriptor releases the lock; the file stays so that no other process races on
    // a file that is being removed.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace os
