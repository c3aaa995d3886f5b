// criar_bases <pasta> [--demo]: creates erp.db, wms.db and Vortelo.ini in that folder, for the
// demo, the tests by hand and the benchmarks.
#include "databases/criacao_bases.h"
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <exception>

namespace {

void escreve(FILE* saida, const QString& texto) { std::fputs((texto + u'\n').toLocal8Bit().constData(), saida); }

int uso() {
    escreve(stderr, QStringLiteral("uso: criar_bases <pasta> [--demo]"));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QString pasta;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--demo"))
            demo = true;
        else if (a.startsWith(u'-') || !pasta.isEmpty())
            return uso();
        else
            pasta = a;
    }
    if (pasta.isEmpty()) return uso();

    try {
        if (!QDir().mkpath(pasta)) {
            escreve(stderr, QStringLiteral("criar_bases: não foi possível criar a pasta %1").arg(pasta));
            return 1;
        }
        const QDir dir(QFileInfo(pasta).absoluteFilePath());
        const bases::ParametrosIni ini;
        const QString erp = dir.filePath(ini.arquivoErp);
        const QString wms = dir.filePath(ini.arquivoWms);
        bases::cria(bases::Tipo::Erp, erp, bases::BannerSqlServer2019, demo);
        escreve(stdout, QStringLiteral("banco ERP criado: %1%2").arg(erp, demo ? QStringLiteral(" (com dados de demonstração)") : QString()));
        bases::cria(bases::Tipo::Wms, wms, bases::BannerSqlServer2019, demo);
        escreve(stdout, QStringLiteral("banco WMS criado: %1").arg(wms));
        const QString arquivoIni = bases::escreveIni(dir.path(), ini);
        escreve(stdout, QStringLiteral("arquivo INI criado: %1 (usuário %2; defina WINDIR=%3 para o programa encontrá-lo)")
                            .arg(arquivoIni, ini.usuario, dir.path()));
    } catch (const std::exception& e) {
        escreve(stderr, QStringLiteral("criar_bases: %1").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    return 0;
}
