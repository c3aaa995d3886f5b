#pragma once
#include "support/bases_teste.h"
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

// The program itself, run as a child process on the test's databases (WINDIR) with its
// single-instance lock in a folder of the test's own, so tests that run it never meet.
class TesteDoPrograma : public TesteComBases {
protected:
    void SetUp() override {
        TesteComBases::SetUp();
        programa_ = QStringLiteral(VORTELO_BIN_DIR "/vortelo");
        if (!QFileInfo(programa_).isExecutable()) GTEST_SKIP() << "programa não compilado: " << programa_.toStdString();
        ASSERT_TRUE(travas_.isValid());
    }

    // Started with the platform given; the caller waits for it.
    QProcess* inicia(const QStringList& argumentos, const QString& plataforma = QStringLiteral("offscreen")) {
        auto* p = new QProcess;
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("XDG_RUNTIME_DIR"), travas_.path());
        amb.insert(QStringLiteral("WINDIR"), pasta());
        amb.insert(QStringLiteral("QT_QPA_PLATFORM"), plataforma);
        p->setProcessEnvironment(amb);
        p->start(programa_, argumentos);
        return p;
    }
    QString pastaTravas() const { return travas_.path(); }

private:
    QString programa_;
    QTemporaryDir travas_;
};
