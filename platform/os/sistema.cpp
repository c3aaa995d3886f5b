/*
 * Answers the system questions the program asks in Windows terms: the Windows folder from WINDIR
 * or /etc, the host name, and the program's folder, which a value given to defineDiretorioPrograma
 * overrides until an empty one clears it.
 */
#include "platform/os/sistema.h"
#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <unistd.h>

namespace os {

QString diretorioWindows() {
    QString d = qEnvironmentVariable("WINDIR");
    if (d.isEmpty()) d = QStringLiteral("/etc");
    while (d.size() > 1 && (d.endsWith('/') || d.endsWith('\\'))) d.chop(1);
    return d.left(255);
}

QString nomeComputador() {
    char buf[256] = {};
    // The last byte is kept out of the call, so buf stays terminated even when the name fills it.
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    return QString::fromLocal8Bit(buf);
}

namespace {
QString pastaPrograma;
}

void defineDiretorioPrograma(const QString& pasta) { pastaPrograma = pasta; }

QString diretorioPrograma() {
    if (!pastaPrograma.isEmpty()) return pastaPrograma;
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

}  // namespace os
