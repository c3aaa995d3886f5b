// criar_bases <pasta> [--demo]: creates erp.db, wms.db and Vortelo.ini in that folder, for the
// demo, the tests by hand and the benchmarks.
#include "databases/criacao_bases.h"
#include "platform/db/conexao.h"
#include "platform/os/ini.h"
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <exception>

namespace {

// Converts the text to the locale's 8-bit encoding and adds the newline, so callers pass bare
// lines.
void escreve(FILE* saida, const QString& texto) { std::fputs((texto + u'\n').toLocal8Bit().constData(), saida); }

// Prints the usage line and returns 2, the exit status for bad arguments; runtime failures return
// 1.
int uso() {
    escreve(stderr, QStringLiteral("uso: criar_bases <pasta> [--demo]"));
    return 2;
}

// Opens the database of an INI section through the data-access layer, as the program will.
void verificaConexao(FILE* saida, const QString& arquivoIni, const QString& secao) {
    // Reads one key of the section. The connection string below is built from these four values
    // exactly as the INI holds them, with no quoting.
    auto le = [&](const char* chave) { return os::leValorIni(arquivoIni, secao, QString::fromLatin1(chave), {}, 128); };
    db::Conexao c;
    c.abre(QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=") + le("Arquivo Dados") +
           QStringLiteral(";User ID=") + le("User Name") + QStringLiteral("; ConnectionTimeout =0 ; Network Library=DBMSSOCN;PWD=") +
           le("Password") + QStringLiteral(";Data Source=") + le("Servidor"));
    // This is the version probe the program uses. A reply proves that the connection can run a
    // query, and the four characters left after the product prefix is removed are printed.
    db::Recordset rs = c.executa(QStringLiteral("SELECT left(replace(cast(@@VERSION as nvarchar),'Microsoft SQL Server ',''),4) AS 'Version'"));
    escreve(saida, QStringLiteral("conexão \"%1\" aberta: servidor responde versão %2").arg(secao, rs.texto(QStringLiteral("Version"))));
    c.fecha();
}

}  // namespace

int main(int argc, char** argv) {
    QString pasta;
    bool demo = false;
    // Arguments may come in any order and --demo may appear anywhere. Any other argument starting
    // with a dash, a second folder, or no folder at all is a usage error.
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
        // mkpath also succeeds when the folder already exists, so running again over the same
        // folder rebuilds its files.
        if (!QDir().mkpath(pasta)) {
            escreve(stderr, QStringLiteral("criar_bases: não foi possível criar a pasta %1").arg(pasta));
            return 1;
        }
        // Made absolute so that the printed paths and the WINDIR value do not depend on the
        // working directory.
        const QDir dir(QFileInfo(pasta).absoluteFilePath());
        // Default parameters, which hold the same file names, user and password that escreveIni
        // writes into the INI.
        const bases::ParametrosIni ini;
        const QString erp = dir.filePath(ini.arquivoErp);
        const QString wms = dir.filePath(ini.arquivoWms);
        // The ERP database is created first, then the WMS one. A failure in either stops the run
        // with exit status 1 before the INI is written.
        bases::cria(bases::Tipo::Erp, erp, bases::BannerSqlServer2019, demo);
        escreve(stdout, QStringLiteral("banco ERP criado: %1%2").arg(erp, demo ? QStringLiteral(" (com dados de demonstração)") : QString()));
        bases::cria(bases::Tipo::Wms, wms, bases::BannerSqlServer2019, demo);
        escreve(stdout, QStringLiteral("banco WMS criado: %1").arg(wms));
        const QString arquivoIni = bases::escreveIni(dir.path(), ini);
        escreve(stdout, QStringLiteral("arquivo INI criado: %1 (usuário %2; defina WINDIR=%3 para o programa encontrá-lo)")
                            .arg(arquivoIni, ini.usuario, dir.path()));
        // Set in this process, as the printed message asks the user to do for the program, before
        // both sections are opened through the INI.
        qputenv("WINDIR", dir.path().toLocal8Bit());
        verificaConexao(stdout, arquivoIni, QStringLiteral("Banco de Dados"));
        verificaConexao(stdout, arquivoIni, QStringLiteral("WMS"));
    } catch (const db::ErroBanco& e) {
        escreve(stderr, QStringLiteral("criar_bases: erro %1 - %2").arg(e.numero()).arg(e.descricao()));
        return 1;
    } catch (const std::exception& e) {
        escreve(stderr, QStringLiteral("criar_bases: %1").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    return 0;
}
