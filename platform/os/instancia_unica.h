#pragma once
#include <QString>

namespace os {

// Lets one instance of the program run per user on this workstation: an exclusive lock on a file
// in the user's runtime folder, held while the object lives. The system drops the lock when the
// process ends, however it ends, so a crash never leaves a stale lock behind.
class InstanciaUnica {
public:
    // `pasta` empty: the user's runtime folder (XDG_RUNTIME_DIR), else the temporary folder.
    explicit InstanciaUnica(const QString& nome = QStringLiteral("vortelo"), const QString& pasta = {});
    ~InstanciaUnica();
    InstanciaUnica(const InstanciaUnica&) = delete;
    InstanciaUnica& operator=(const InstanciaUnica&) = delete;

    // True while this object holds the lock.
    bool adquirida() const { return fd_ >= 0; }
    // True when another instance holds it. A lock file that cannot be opened at all (a folder
    // without write access) is not taken for another instance: the program then runs unguarded
    // rather than never.
    bool outraInstancia() const { return ocupada_; }
    QString arquivo() const { return arquivo_; }

    // The folder used when none is given.
    static QString pastaPadrao();

private:
    int fd_ = -1;
    bool ocupada_ = false;
    QString arquivo_;
};

}  // namespace os
