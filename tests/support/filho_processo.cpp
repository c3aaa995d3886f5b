/*
 * Runs the crash tests' child process and reads back its result. Modes live in a name-keyed map
 * filled by namespace-scope RegistraModoFilho calls. ExecutaFilho parses the arguments, loads the
 * program's values and installs a recorder hook that raises SIGKILL at the chosen operation and
 * tracks ERP commits that followed a queue delete; it then runs the mode and prints the counts.
 * RodaFilho starts the test binary again with those arguments and parses the printed lines, and
 * PontosEspalhados picks the operation numbers to kill at.
 */
#include "support/filho_processo.h"
#include "console/consolidacao.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "support/carga_programa.h"
#include "support/gravador_comandos.h"
#include "support/tabela_seguranca.h"
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <map>

namespace {

// A function-local static, so the map is built on first use and already exists when the
// namespace-scope registrations run, whatever the order of static initialization across files.
std::map<QString, ModoFilho>& modos() {
    static std::map<QString, ModoFilho> m;
    return m;
}

void fechaConexoes() {
    G().ConexaoERP().fecha();
    G().ConexaoWMS().fecha();
}

// Registered through a namespace-scope constant, so the mode is in the map before ExecutaFilho
// looks it up.
[[maybe_unused]] const bool consolidacao = RegistraModoFilho(QStringLiteral("consolidacao"), [](GravadorComandos&, const QStringList&) {
    ExecutaConsolidacao();
    return 0;
});

// One step as the run calls it: both connections open, the WMS time-out lifted; an error that
// escapes the step ends it as it ends the run.
[[maybe_unused]] const bool etapa = RegistraModoFilho(QStringLiteral("etapa"), [](GravadorComandos& gravador, const QStringList& argumentos) {
    // argumentos[0] names the step; a missing or unknown name ends the child with 64, as the other
    // argument errors do.
    const seguranca::Linha* linha = argumentos.isEmpty() ? nullptr : seguranca::LinhaPorNome(argumentos[0]);
    if (!linha) {
        std::fprintf(stderr, "etapa desconhecida: %s\n", qUtf8Printable(argumentos.value(0)));
        return 64;
    }
    if (!ConectaErp() || !ConectaWms()) return 2;
    G().ConexaoWMS().defineTempoLimite(0);
    // Restarts the operation count after connecting, so <morte> counts only the step's own
    // operations.
    gravador.limpa();
    try {
        linha->executa();
    } catch (const db::ErroBanco& e) {
        std::fprintf(stderr, "%s: %s\n", linha->nome, e.what());
    }
    fechaConexoes();
    return 0;
});

}  // namespace

bool RegistraModoFilho(const QString& nome, ModoFilho modo) {
    modos()[nome] = std::move(modo);
    return true;
}

int ExecutaFilho(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // argv must hold the program, the option, the mode, the folder and the death number, hence
    // five at least.
    if (argc < 5) {
        std::fprintf(stderr, "uso: %s %s <modo> <pasta> <morte> [argumentos...]\n", argv[0], OpcaoFilho);
        return 64;
    }
    const auto modo = modos().find(QString::fromLocal8Bit(argv[2]));
    if (modo == modos().end()) {
        std::fprintf(stderr, "modo desconhecido: %s\n", argv[2]);
        return 64;
    }
    const QString pasta = QString::fromLocal8Bit(argv[3]);
    const int morte = std::atoi(argv[4]);
    QStringList argumentos;
    for (int i = 5; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);

    // Both are set before CarregaComoPrograma, which reads the INI from the Windows folder.
    qputenv("WINDIR", argv[3]);
    os::defineDiretorioPrograma(pasta);
    CarregaComoPrograma();
    GravadorComandos gravador;
    QStringList baixas;
    bool baixou = false;
    // The kill check comes first, so the fatal operation never runs. On the ERP, a BEGIN clears
    // the flag, a delete from the received-items queue sets it, and a COMMIT with the flag set
    // records that operation's number.
    gravador.aoRegistrar([morte, &baixas, &baixou](const GravadorComandos::Registro& r) {
        if (r.numero == morte) std::raise(SIGKILL);
        if (r.base != GravadorComandos::Base::Erp) return;
        if (r.texto == QLatin1String("BEGIN")) baixou = false;
        if (r.texto.startsWith(QLatin1String("DELETE FROM EST_WMS_ENT_RET_PEND"))) baixou = true;
        if (r.texto == QLatin1String("COMMIT") && baixou) baixas << QString::number(r.numero);
    });
    const int codigo = modo->second(gravador, argumentos);
    // Printed only when the mode returns, so a killed child prints nothing and RodaFilho leaves
    // operacoes at -1 and baixas empty.
    std::printf("operacoes=%d\nbaixas=%s\n", gravador.operacoes(), qPrintable(baixas.join(QLatin1Char(','))));
    return codigo;
}

ResultadoFilho RodaFilho(const QString& modo, const QString& pasta, int morte, const QStringList& argumentos) {
    QProcess filho;
    filho.start(QCoreApplication::applicationFilePath(),
                QStringList{QString::fromLatin1(OpcaoFilho), modo, pasta, QString::number(morte)} + argumentos);
    ResultadoFilho r;
    // Waits at most two minutes. A hung child is killed and reported through erros, with every
    // other field left at its default.
    if (!filho.waitForFinished(120000)) {
        filho.kill();
        filho.waitForFinished();
        r.erros = QStringLiteral("o processo filho não terminou a tempo");
        return r;
    }
    // A SIGKILL shows as CrashExit, for which no exit code applies, hence -1.
    r.morto = filho.exitStatus() == QProcess::CrashExit;
    r.codigo = r.morto ? -1 : filho.exitCode();
    r.saida = QString::fromLocal8Bit(filho.readAllStandardOutput());
    r.erros = QString::fromLocal8Bit(filho.readAllStandardError());
    const auto m = QRegularExpression(QStringLiteral("operacoes=(\\d+)")).match(r.saida);
    if (m.hasMatch()) r.operacoes = m.captured(1).toInt();
    const auto b = QRegularExpression(QStringLiteral("baixas=([\\d,]*)")).match(r.saida);
    if (b.hasMatch())
        for (const QString& n : b.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) r.baixas << n.toInt();
    return r;
}

QList<int> PontosEspalhados(int total, int quantos) {
    QList<int> r;
    if (total < 1 || quantos < 1) return r;
    for (int k = 0; k < quantos; ++k) {
        // Evenly spaced by integer division. With total 10 and quantos 4, k = 0..3 gives 1, 4, 7
        // and 10. Points never decrease, so repeats are always adjacent and kept once: total 3
        // with quantos 5 gives 1, 2, 3.
        const int p = quantos == 1 ? total : 1 + int(qint64(k) * (total - 1) / (quantos - 1));
        if (r.isEmpty() || r.back() != p) r << p;
    }
    return r;
}
