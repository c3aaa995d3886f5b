/*
 * Reads connection settings from an INI file in the Windows directory and opens the ERP or WMS
 * connection with them, filling the shared state G() with the file path, the server keys and the
 * connection string. LeOutrosParametros without a file falls back to the CaminhoIni that
 * ConectaBanco sets, so it reads the right file only after a connection attempt.
 * LeOutrosParametrosInteiro and LeFilialIntegraWms build on that reader.
 */
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/trata_erro.h"
#include "platform/os/ini.h"
#include "platform/os/sistema.h"
#include <cmath>
#include <limits>

namespace {
const QString SecaoPadrao = QStringLiteral("Banco de Dados");
}  // namespace

QString DiretorioWindows() { return os::diretorioWindows(); }

QString LeIni(const QString& Secao, const QString& Chave, const QString& Arquivo) {
    // The 128 is the reader's buffer size, which is why a value holds at most 127 characters.
    return os::leValorIni(Arquivo, Secao, Chave, QString(), 128);
}

QString LeOutrosParametros(const QString& Chave, const QString& Arquivo) {
    return LeIni(SecaoOutrosParametros, Chave, Arquivo.isEmpty() ? G().CaminhoIni : Arquivo);
}

qint32 LeOutrosParametrosInteiro(const QString& Chave, const QString& Arquivo) {
    // The rounded number is range-checked before the cast: a value of 12.6 gives 13, one past the
    // qint32 range gives 0, the same as a missing key.
    const double r = std::round(ValorNumerico(LeOutrosParametros(Chave, Arquivo)));
    if (r > std::numeric_limits<qint32>::max() || r < std::numeric_limits<qint32>::min()) return 0;
    return qint32(r);
}

qint32 LeFilialIntegraWms() {
    const qint32 filial = LeOutrosParametrosInteiro(QStringLiteral("Filial Integra Wms"));
    // The operator is told, but 0 is still returned, and the caller has to stop on it.
    if (filial == 0)
        MsgInformacao(QStringLiteral("Filial de integração WMS não informado no arquivo vortelo.INI\r\n"
                                     "Coloque no caminho: \r\n [Outros Prametros]\r\n"
                                     "Filial Integra Wms={codigo da filial deposito}"));
    return filial;
}

QString MontaStringConexao(const QString& NomeBanco, const QString& Usuario, const QString& Senha,
                           const QString& Servidor) {
    // Quoted by the provider's rule: a ';' in a password must neither cut it nor add a key.
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=") + db::citaValorConexao(NomeBanco) +
           QStringLiteral(";User ID=") + db::citaValorConexao(Usuario) +
           QStringLiteral("; ConnectionTimeout =0 ; Network Library=DBMSSOCN;PWD=") + db::citaValorConexao(Senha) +
           QStringLiteral(";Data Source=") + db::citaValorConexao(Servidor);
}

bool ConectaBanco(db::Conexao& Conexao, QString& ArquivoIni, QString& Secao, const QString&) {
    auto& g = G();
    // Overwritten on every call, so later reads without a file use the file of the most recent
    // connection; an empty name becomes Vortelo.INI.
    g.CaminhoIni = DiretorioWindows() + QLatin1Char('/') +
                   (ArquivoIni.isEmpty() ? QStringLiteral("Vortelo.INI") : ArquivoIni);
    // Secao is a reference: an empty one goes back to the caller as the default section name.
    if (Secao.isEmpty()) Secao = SecaoPadrao;
    g.ServidorBanco = LeIni(Secao, QStringLiteral("Servidor"), g.CaminhoIni);
    g.NomeBanco = LeIni(Secao, QStringLiteral("Arquivo Dados"), g.CaminhoIni);
    g.UsuarioBanco = LeIni(Secao, QStringLiteral("User Name"), g.CaminhoIni);
    g.SenhaBanco = LeIni(Secao, QStringLiteral("Password"), g.CaminhoIni);
    CedeVez();
    g.StringConexao = MontaStringConexao(g.NomeBanco, g.UsuarioBanco, g.SenhaBanco, g.ServidorBanco);
    g.FormatoData = QStringLiteral("mm/dd/yyyy");

    // Each step is repeated when the operator answers Repetir.
    for (;;) {
        try {
            // An open connection is not reopened, so a retry after a failed query reruns only the
            // version check.
            if (!Conexao.estaAberta()) Conexao.abre(g.StringConexao);
            g.LinhasPorInsert = 1;
            db::Recordset rs = Conexao.executa(QStringLiteral(
                "SELECT left(replace(cast(@@VERSION as nvarchar),'Microsoft SQL Server ',''),4) AS 'Version'"));
            const QString versao = rs.eof() ? QString() : rs.campo(QStringLiteral("Version")).toString();
            // The first four characters after the product prefix are read as a year; 2008 or later
            // sets LinhasPorInsert to 1000, while an older server or an empty answer keeps 1.
            if (ValorNumerico(versao) >= 2008) g.LinhasPorInsert = 1000;
            return true;
        } catch (const db::ErroBanco& e) {
            // The loop repeats for as long as TrataErro returns true; false ends the attempt with
            // false.
            if (!TrataErro(e.info(), true, true, false)) return false;
        }
    }
}

bool ConectaErp() {
    QString arquivo = QStringLiteral("Vortelo.ini"), secao;
    return ConectaBanco(G().ConexaoERP(), arquivo, secao);
}

bool ConectaWms() {
    QString arquivo = QStringLiteral("Vortelo.ini"), secao = QStringLiteral("WMS");
    return ConectaBanco(G().ConexaoWMS(), arquivo, secao);
}
