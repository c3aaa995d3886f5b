#pragma once
#include <QCoreApplication>
#include <QProcess>
#include <QString>

// The child's entry (tests/main.cpp starts it for "--filho-trava <file> <ms>").
int FilhoTrava(int argc, char** argv);

// Another process holding the write lock of a database file (tests/support/filho_trava.cpp),
// for at most `milissegundos` or until released. The constructor returns once the lock is held.
class TravaDeOutroProcesso {
public:
    TravaDeOutroProcesso(const QString& arquivo, int milissegundos) {
        filho_.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--filho-trava"), arquivo, QString::number(milissegundos)});
        travado_ = filho_.waitForStarted(5000) && filho_.waitForReadyRead(5000) &&
                   filho_.readLine().trimmed() == "travado";
    }
    ~TravaDeOutroProcesso() { libera(); }
    TravaDeOutroProcesso(const TravaDeOutroProcesso&) = delete;
    TravaDeOutroProcesso& operator=(const TravaDeOutroProcesso&) = delete;

    bool travado() const { return travado_; }
    // Lets the lock go now and waits for the child to end.
    void libera() {
        if (filho_.state() == QProcess::NotRunning) return;
        filho_.write("\n");
        filho_.closeWriteChannel();
        filho_.waitForFinished(5000);
    }
    // Waits for the child to let go by itself.
    bool terminou(int ms) { return filho_.state() == QProcess::NotRunning || filho_.waitForFinished(ms); }

private:
    QProcess filho_;
    bool travado_ = false;
};
