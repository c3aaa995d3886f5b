/*
 * Checks what database creation produces on the two SQLite files: each base gets its own schema,
 * the compiled-in objects and a row holding a SQL Server version banner. It also checks that text
 * keys and numbers compare the way the programs expect, that row lookups use an index, and that
 * recreating a base replaces the old file. Other tests cover the INI pointing at the bases, the
 * header parser for stored objects, the resource list, the fixture's cleanup and the criar_bases
 * tool. TesteComBases provides the folder, the two database paths and the SQL helpers, and the
 * demo fixture asks it to seed data.
 */
#include "databases/criacao_bases.h"
#include "platform/db/conexao.h"
#include "platform/os/ini.h"
#include "support/bases_teste.h"
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <ctime>

using bases::Tipo;

namespace {

class CriacaoBases : public TesteComBases {
protected:
    // Returns the user tables sorted by name, leaving out SQLite's internal sqlite_ tables so that
    // only schema tables are compared.
    QStringList tabelas(Tipo tipo) const {
        QStringList r;
        for (const auto& l : executaSql(tipo, "SELECT name FROM sqlite_master WHERE type = 'table' "
                                              "AND name NOT LIKE 'sqlite_%' ORDER BY name"))
            r << l[0].toString();
        return r;
    }
};

TEST_F(CriacaoBases, EsquemaAplicadoNasDuasBases) {
    const QStringList erp = tabelas(Tipo::Erp);
    // Every table the ERP side reads must exist; each missing name is reported on its own.
    for (const char* t : {"PRC_EMP_CONFIG", "PRC_FILIAL_CONFIG", "GLB_FRMS", "GLB_CHAVE_FRM", "PRC_EMP", "PRC_FILIAL",
                          "PRC_FILIAL_DEPOSITO", "PRC_FILIAL_DEPOSITO_AUXILIAR", "PRC_FILIAL_DEPOSITO_AUXILIAR_EST_PROD",
                          "EST_PROD_WMS_HORARIO", "EST_PROD", "EST_PROD_CPL", "vt_objetos", "vt_servidor"})
        EXPECT_TRUE(erp.contains(QString::fromLatin1(t))) << t;
    const QStringList wms = tabelas(Tipo::Wms);
    EXPECT_TRUE(wms.contains("TBFABRICANTE"));
    EXPECT_TRUE(wms.contains("vt_objetos") && wms.contains("vt_servidor"));
    EXPECT_FALSE(wms.contains("EST_PROD")) << "each database gets its own schema";

    // Exactly two form rows are seeded; sorted by name, FRM_VORTELO comes before VORTELO, and
    // their codes must be nonzero and distinct.
    const auto formularios = executaErp("SELECT CD_FRM, NM_FRM FROM GLB_FRMS ORDER BY NM_FRM");
    ASSERT_EQ(formularios.size(), 2);
    EXPECT_EQ(formularios[0][1].toString(), "FRM_VORTELO");
    EXPECT_EQ(formularios[1][1].toString(), "VORTELO");
    EXPECT_NE(formularios[0][0].toLongLong(), 0);
    EXPECT_NE(formularios[0][0], formularios[1][0]);
    // No demo rows unless asked.
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD"), 0);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "PRC_EMP"), 0);
}

TEST_F(CriacaoBases, ObjetosGuardadosComTipoECorpo) {
    const auto linhas = executaErp("SELECT tipo, corpo FROM vt_objetos WHERE nome = 'p_reprocessa_pendencias_wms'");
    ASSERT_EQ(linhas.size(), 1) << "names are found without regard to case";
    // The type comes from the object's header line, which is stripped from the stored body, as the
    // next checks confirm.
    EXPECT_EQ(linhas[0][0].toString(), "P");
    const QString corpo = linhas[0][1].toString();
    EXPECT_TRUE(corpo.startsWith("--")) << "the description stays for whoever reads the database";
    // The description comment stays in the body, but no "-- tipo" header line may remain, in any
    // letter case.
    EXPECT_FALSE(corpo.contains(QRegularExpression("--\\s*tipo", QRegularExpression::CaseInsensitiveOption)));

    // The placeholder runs and leaves everything as it was.
    const auto antes = executaErp("SELECT COUNT(*) FROM GLB_FRMS");
    // The stored body runs without returning rows, and the form count read before and after shows
    // that it changed nothing.
    EXPECT_TRUE(executaErp(corpo).isEmpty());
    EXPECT_EQ(executaErp("SELECT COUNT(*) FROM GLB_FRMS"), antes);

    // Every compiled-in object, and only those, is stored.
    for (Tipo tipo : {Tipo::Erp, Tipo::Wms}) {
        QSet<QString> esperados;
        // Names are compared in upper case on both sides, so a difference in case between the
        // resource name and the stored name does not count.
        for (const auto& o : bases::objetos(tipo)) esperados << o.nome.toUpper();
        QSet<QString> guardados;
        for (const auto& l : executaSql(tipo, "SELECT upper(nome) FROM vt_objetos")) guardados << l[0].toString();
        EXPECT_EQ(guardados, esperados);
    }
    // Without this check, two empty sets would make the comparison above pass.
    EXPECT_FALSE(bases::objetos(Tipo::Erp).isEmpty());
}

TEST_F(CriacaoBases, BannerGuardadoETrocado) {
    for (Tipo tipo : {Tipo::Erp, Tipo::Wms}) {
        const auto linhas = executaSql(tipo, "SELECT versao FROM vt_servidor");
        ASSERT_EQ(linhas.size(), 1);
        EXPECT_EQ(linhas[0][0].toString(), bases::BannerSqlServer2019);
    }
    EXPECT_TRUE(bases::BannerSqlServer2019.startsWith("Microsoft SQL Server 2019 (RTM) - 15.0"));

    // A banner given with a type changes only that base, as the two reads below show for the WMS
    // and the ERP.
    defineBanner(Tipo::Wms, bases::BannerSqlServer2005);
    EXPECT_EQ(valorSql(Tipo::Wms, "SELECT versao FROM vt_servidor").toString(), bases::BannerSqlServer2005);
    EXPECT_EQ(valorSql(Tipo::Erp, "SELECT versao FROM vt_servidor").toString(), bases::BannerSqlServer2019);
    // Without a type the banner goes to both bases, still as a single row in each.
    defineBanner(bases::BannerSqlServer2008R2);
    for (Tipo tipo : {Tipo::Erp, Tipo::Wms}) {
        EXPECT_EQ(contaLinhas(tipo, "vt_servidor"), 1);
        EXPECT_EQ(valorSql(tipo, "SELECT versao FROM vt_servidor").toString(), bases::BannerSqlServer2008R2);
    }

    // Any text goes in as it is: quotes, newlines and '%' included.
    const QString estranho = "Microsoft SQL Server 2000 - 8.00.2039 (Intel X86) 'aspas' %1\n\t100%";
    // Creating the base again with a banner argument stores it byte for byte, so the value must
    // not be formatted or quoted on the way in.
    bases::cria(Tipo::Erp, caminhoErp(), estranho);
    EXPECT_EQ(valorSql(Tipo::Erp, "SELECT versao FROM vt_servidor").toString(), estranho);
}

TEST_F(CriacaoBases, RecriarSubstituiOArquivoAntigo) {
    executaErp("INSERT INTO PRC_EMP (CD_EMP, IGN_CD_PROD_INT) VALUES (1, 2); "
               "INSERT INTO GLB_FRMS (CD_FRM, NM_FRM) VALUES (99, 'OUTRO')");
    // A journal of 2048 filler bytes is left beside the file; if it survived, SQLite could take it
    // as belonging to the new base.
    QFile diario(caminhoErp() + "-journal");
    ASSERT_TRUE(diario.open(QIODevice::WriteOnly));
    diario.write(QByteArray(2048, '\x5a'));
    diario.close();

    bases::cria(Tipo::Erp, caminhoErp(), bases::BannerSqlServer2005);
    EXPECT_FALSE(QFileInfo::exists(caminhoErp() + "-journal"));
    // User rows are gone, the extra form 99 is dropped back to the two seeded ones, and the
    // objects match the compiled-in count.
    EXPECT_EQ(contaLinhas(Tipo::Erp, "PRC_EMP"), 0);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "GLB_FRMS"), 2);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "vt_servidor"), 1);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "vt_objetos"), bases::objetos(Tipo::Erp).size());
    EXPECT_EQ(valorSql(Tipo::Erp, "PRAGMA integrity_check").toString(), "ok");

    // A file that is not a database at all is replaced too.
    QFile lixo(caminhoWms());
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lixo.write("isto não é um banco");
    lixo.close();
    // Called here without a banner argument, on a file that holds plain text instead of a
    // database.
    bases::cria(Tipo::Wms, caminhoWms());
    EXPECT_EQ(contaLinhas(Tipo::Wms, "TBFABRICANTE"), 0);
}

TEST_F(CriacaoBases, FalhaNaoDeixaArquivo) {
    // The path sits under folders that do not exist, so creation must throw and must not leave a
    // partial file behind.
    const QString semPasta = QDir(pasta()).filePath("nao/existe/erp.db");
    EXPECT_THROW(bases::cria(Tipo::Erp, semPasta), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(semPasta));
}

TEST_F(CriacaoBases, ColunasAlemDaPrimeiraAceitamFaltarNoInsert) {
    // Inserts leave out empty values: a NOT NULL column without a default would reject them.
    for (Tipo tipo : {Tipo::Erp, Tipo::Wms}) {
        for (const QString& t : tabelas(tipo)) {
            // The vt_ tables are skipped; only the schema's own tables must accept inserts that
            // leave out values.
            if (t.startsWith("vt_")) continue;
            const auto colunas = executaSql(tipo, QString("PRAGMA table_info(%1)").arg(t));
            ASSERT_FALSE(colunas.isEmpty()) << t.toStdString();
            // Skips the first column; in table_info output, index 3 is the NOT NULL flag, 4 the
            // default and 1 the column name.
            for (const auto& c : colunas.mid(1)) {
                const bool notNull = c[3].toInt() != 0;
                const bool temPadrao = !c[4].isNull();
                EXPECT_TRUE(!notNull || temPadrao) << t.toStdString() << "." << c[1].toString().toStdString();
            }
        }
    }
    // The heartbeat as the run writes it: two columns, the rest defaulted. The time is the local
    // one: a zone three hours behind UTC tells the two apart.
    const QByteArray tzAnterior = qgetenv("TZ");
    const bool tinhaTz = qEnvironmentVariableIsSet("TZ");
    // The POSIX zone "<-03>3" is three hours behind UTC, and tzset makes the C library use it when
    // SQLite computes the default time.
    qputenv("TZ", "<-03>3");
    tzset();
    executaErp("INSERT INTO EST_PROD_WMS_HORARIO (VERSAO_VORTELO, NM_TEMINAL) VALUES ('Versão 4.11.2101', 'Estacao01')");
    // Restores TZ exactly as it was before, including when it was unset, so later tests keep the
    // machine's zone.
    if (tinhaTz)
        qputenv("TZ", tzAnterior);
    else
        qunsetenv("TZ");
    tzset();
    const auto linha = executaErp("SELECT VERSAO_VORTELO, NM_TEMINAL, DT_HORARIO FROM EST_PROD_WMS_HORARIO");
    ASSERT_EQ(linha.size(), 1);
    EXPECT_EQ(linha[0][0].toString(), "Versão 4.11.2101");
    const QString dt = linha[0][2].toString();
    ASSERT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(dt).hasMatch()) << dt.toStdString();
    // The stored text is read as if it were UTC and compared with UTC now minus 10800 s; a default
    // taken in UTC would be three hours off and fail the 120 s margin.
    QDateTime quando = QDateTime::fromString(dt, "yyyy-MM-dd HH:mm:ss");
    quando.setTimeZone(QTimeZone::utc());
    EXPECT_LE(std::abs(quando.secsTo(QDateTime::currentDateTimeUtc().addSecs(-3 * 3600))), 120) << dt.toStdString();
}

TEST_F(CriacaoBases, ChavesDeTextoComparadasSemCaixa) {
    executaErp("INSERT INTO PRC_EMP_CONFIG (CD_EMP, CD_CHAVE, VALOR) VALUES (1, 'BLOQUEAR_ENVIO_PRODUTOS_WMS', '1'); "
               "INSERT INTO GLB_CHAVE_FRM (CD_FRM, CD_CHAVE, TIPO_PARAMETRO) VALUES (7, 'Tipo_Ajuste_Estoque_Wms', 1)");
    // The key is stored in upper case and searched in lower case, and the row is still found.
    EXPECT_EQ(valorSql(Tipo::Erp, "SELECT VALOR FROM PRC_EMP_CONFIG WHERE CD_EMP = 1 AND CD_CHAVE = 'bloquear_envio_produtos_wms'")
                  .toString(),
              "1");
    EXPECT_EQ(contaLinhas(Tipo::Erp, "GLB_CHAVE_FRM", "CD_FRM = 7 AND CD_CHAVE = 'TIPO_AJUSTE_ESTOQUE_WMS'"), 1);
    // The seeded VORTELO form has code 7 and is found by its lowercase name.
    EXPECT_EQ(valorSql(Tipo::Erp, "SELECT GLB_FRMS.CD_FRM FROM GLB_FRMS WHERE  NM_FRM='vortelo'").toLongLong(), 7);
    // Registered once per form, whatever the case.
    EXPECT_THROW(executaErp("INSERT INTO GLB_CHAVE_FRM (CD_FRM, CD_CHAVE) VALUES (7, 'TIPO_AJUSTE_ESTOQUE_WMS')"),
                 std::runtime_error);
    // A key written in any case is still a text key: a number-looking key is not a number.
    executaErp("INSERT INTO PRC_EMP_CONFIG (CD_EMP, CD_CHAVE, VALOR) VALUES (1, '0012', 'x')");
    // '0012' stays text, so it does not equal '12' as it would if it were stored as a number.
    EXPECT_EQ(contaLinhas(Tipo::Erp, "PRC_EMP_CONFIG", "CD_CHAVE = '12'"), 0);
}

TEST_F(CriacaoBases, NumerosComparadosSemAspas) {
    // Written as texts, compared with bare numbers, as the server would convert them.
    executaErp("INSERT INTO EST_PROD_CPL (CD_EMP, CD_FILIAL, CD_PROD, QT_EST) VALUES ('1', '5', '0123', '10')");
    // The values were written as quoted text ('0123'), yet comparing with the bare numbers 1, 5
    // and 123 finds the row.
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_CPL", "CD_EMP = 1 AND CD_FILIAL = 5 AND CD_PROD = 123"), 1);
    executaErp("UPDATE EST_PROD_CPL SET QT_EST = QT_EST + -2.5 WHERE CD_PROD = 123");
    // The quantity is 10 plus -2.5, which gives 7.5 stored as a real number.
    EXPECT_DOUBLE_EQ(valorSql(Tipo::Erp, "SELECT QT_EST FROM EST_PROD_CPL").toDouble(), 7.5);
    // A stock row written without a quantity starts at zero, so that "QT_EST + n" adds up.
    executaErp("INSERT INTO EST_PROD_CPL (CD_EMP, CD_FILIAL, CD_PROD) VALUES (1, 5, 124); "
               "UPDATE EST_PROD_CPL SET QT_EST = QT_EST + 3 WHERE CD_PROD = 124");
    // Starting from 0 gives 0 + 3 = 3; a NULL start would leave NULL after the addition.
    EXPECT_EQ(valorSql(Tipo::Erp, "SELECT QT_EST FROM EST_PROD_CPL WHERE CD_PROD = 124").toLongLong(), 3);
    // PLU lookups compare with LIKE and a plain number.
    executaErp("INSERT INTO EST_PROD (CD_EMP, CD_PROD, PLU_PROD) VALUES (1, 77, '00012')");
    // The row written with the PLU '00012' must match LIKE against the bare number 12.
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD", "CD_EMP = 1 AND PLU_PROD LIKE 12"), 1);
}

TEST_F(CriacaoBases, BuscasPorLinhaUsamIndice) {
    struct {
        Tipo tipo;
        const char* sql;
    } consultas[] = {
        {Tipo::Erp, "Select VALOR From PRC_EMP_CONFIG Where CD_EMP = 1 AND CD_CHAVE = 'BLOQUEAR_ENVIO_PRODUTOS_WMS'"},
        {Tipo::Erp, "Select VALOR From PRC_FILIAL_CONFIG Where CD_EMP = 1 AND CD_FILIAL=5 AND CD_CHAVE = 'TIPO_AJUSTE_ESTOQUE_WMS'"},
        {Tipo::Erp, "Select VALOR From PRC_FILIAL_CONFIG Where CD_EMP = 1 AND CD_CHAVE = 'TIPO_AJUSTE_ESTOQUE_WMS'"},
        {Tipo::Erp, "Select GLB_FRMS.CD_FRM From GLB_FRMS Where  NM_FRM='VORTELO'"},
        {Tipo::Erp, "Select CD_FRM From GLB_CHAVE_FRM Where CD_FRM = 7 AND CD_CHAVE = 'KEY'"},
        {Tipo::Erp, "Select IGN_CD_PROD_INT From PRC_EMP Where CD_EMP = 1"},
        {Tipo::Erp, "Select A.CD_FILIAL_DEPO_AUX From  PRC_FILIAL_DEPOSITO d INNER JOIN PRC_FILIAL_DEPOSITO_AUXILIAR A ON"
                    " D.CD_EMP        = A.CD_EMP AND d.CD_CTR_DEPO = a.CD_CTR_DEPO INNER JOIN"
                    " PRC_FILIAL_DEPOSITO_AUXILIAR_EST_PROD P ON A.CD_EMP          = P.CD_EMP AND"
                    " a.CD_CTR_DEPO_AUX = P.CD_CTR_DEPO_AUX Where  d.Cd_Emp =  1 AND D.CD_FILIAL=  5 AND p.CD_PROD = 123"},
        {Tipo::Erp, "Select DS_PROD From EST_PROD Where CD_EMP = 1 AND CD_PROD  = 123"},
        {Tipo::Erp, "Select QT_UNI_RESSUPRIMENTO From EST_PROD Where CD_PROD = 123"},
        {Tipo::Erp, "Select QT_EST From  EST_PROD_CPL Where  EST_PROD_CPL.CD_EMP=1 AND EST_PROD_CPL.CD_FILIAL= 5 AND "
                    "EST_PROD_CPL.CD_PROD= 123"},
        {Tipo::Wms, "Select cdfabricante From tbfabricante Where cdfabricante = 5"},
    };
    for (const auto& c : consultas) {
        SCOPED_TRACE(c.sql);
        // Every step of the query plan must be a SEARCH (a lookup through an index or key) and
        // never a SCAN of the whole table.
        const auto plano = executaSql(c.tipo, QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(c.sql));
        ASSERT_FALSE(plano.isEmpty());
        for (const auto& passo : plano) {
            const QString detalhe = passo.last().toString();
            EXPECT_TRUE(detalhe.startsWith("SEARCH")) << detalhe.toStdString();
        }
    }
}

class BasesDeDemonstracao : public TesteComBases {
protected:
    // Turns on demo seeding in the base fixture, so these bases start with data.
    bool comDemo() const override { return true; }
};

TEST_F(BasesDeDemonstracao, DadosCoerentesComOIni) {
    EXPECT_GT(contaLinhas(Tipo::Erp, "EST_PROD"), 0);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "PRC_EMP", "CD_EMP = 1"), 1);
    // The demo INI's "Filial Integra Wms" is a branch of the demo company.
    const QString filial = os::leValorIni(arquivoIni(), "Outros Parametros", "Filial Integra Wms", "", 128);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "PRC_FILIAL", "CD_EMP = 1 AND CD_FILIAL = " + filial), 1);
    // The LEFT JOIN finds stock rows whose product is missing; the count of such rows must be
    // zero.
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_CPL c LEFT JOIN EST_PROD p ON p.CD_EMP = c.CD_EMP AND p.CD_PROD = c.CD_PROD",
                          "p.CD_PROD IS NULL"),
              0)
        << "every stock row has its product";
    EXPECT_EQ(contaLinhas(Tipo::Erp, "GLB_FRMS"), 2);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "vt_servidor"), 1);
}

// The same files through the program's own data-access layer and its connection string.
TEST_F(CriacaoBases, AbertasPelaCamadaDeDados) {
    // Takes the first four characters after the "Microsoft SQL Server " prefix: the 2019 banner
    // gives "2019", and "2008 R2" gives "2008".
    const QString versao = "SELECT left(replace(cast(@@VERSION as nvarchar),'Microsoft SQL Server ',''),4) AS 'Version'";
    struct {
        const QString* banner;
        const char* esperado;
    } casos[] = {{&bases::BannerSqlServer2019, "2019"}, {&bases::BannerSqlServer2005, "2005"}, {&bases::BannerSqlServer2008R2, "2008"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        defineBanner(*c.banner);
        for (Tipo tipo : {Tipo::Erp, Tipo::Wms}) {
            // Each base is opened through its own connection string, the same way the program
            // opens it.
            db::Conexao con;
            con.abre(stringConexao(tipo));
            db::Recordset rs = con.executa(versao);
            ASSERT_FALSE(rs.eof());
            EXPECT_EQ(rs.texto("Version"), c.esperado);
        }
    }

    db::Conexao erp;
    erp.abre(stringConexaoErp());
    // The stored procedure runs through EXEC, returns no rows and records no errors on the
    // connection.
    const db::Recordset rs = erp.executa("EXEC P_REPROCESSA_PENDENCIAS_WMS");
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(erp.erros().isEmpty());
    // The heartbeat insert through the data layer gets DT_HORARIO from the column default, since
    // the insert does not supply it.
    erp.executa("Insert Into EST_PROD_WMS_HORARIO(VERSAO_VORTELO,NM_TEMINAL) Values ('Versão 4.11.2101','Estacao01')");
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_WMS_HORARIO", "DT_HORARIO IS NOT NULL AND NM_TEMINAL = 'Estacao01'"), 1);
}

TEST(AnaliseObjeto, CabecalhoECorpo) {
    // The "-- tipo: P" header line is removed from the body and the trailing newline is trimmed;
    // the other lines stay.
    const auto p = bases::analisaObjeto("P_X", "-- Does X.\n-- tipo: P\nUPDATE T SET A = ?1;\nDELETE FROM U;\n");
    EXPECT_EQ(p.nome, "P_X");
    EXPECT_EQ(p.tipo, "P");
    EXPECT_EQ(p.corpo, "-- Does X.\nUPDATE T SET A = ?1;\nDELETE FROM U;");

    // CRLF line ends become \n, "Tipo : f" is accepted despite the case and spaces, and the type
    // comes out upper case.
    const auto f = bases::analisaObjeto("UFD_X", "-- Stock of a product.\r\n-- Tipo : f\r\n-- ?1 company, ?2 product\r\n"
                                                 "SELECT ?1 AS A, ?2 AS B ;  \r\n");
    EXPECT_EQ(f.tipo, "F");
    // The final ';' and trailing spaces of a function body are removed, so it can be used inside
    // FROM.
    EXPECT_EQ(f.corpo, "-- Stock of a product.\n-- ?1 company, ?2 product\nSELECT ?1 AS A, ?2 AS B") << "no ';' inside FROM";

    struct {
        const char* oque;
        const char* texto;
    } ruins[] = {
        {"sem descrição", "-- tipo: P\nSELECT 1;"},
        {"descrição vazia", "--\n-- tipo: P\nSELECT 1;"},
        {"primeira linha não é comentário", "SELECT 1;\n-- tipo: P"},
        {"sem tipo", "-- Does X.\nSELECT 1;"},
        {"tipo desconhecido", "-- Does X.\n-- tipo: V\nSELECT 1;"},
        {"tipo duas vezes", "-- Does X.\n-- tipo: P\n-- tipo: F\nSELECT 1;"},
        {"tipo depois do corpo não conta", "-- Does X.\nSELECT 1;\n-- tipo: P"},
        {"corpo vazio", "-- Does X.\n-- tipo: P\n-- nothing\n"},
        {"função com dois comandos", "-- Does X.\n-- tipo: F\nSELECT 1; SELECT 2"},
    };
    for (const auto& r : ruins) {
        SCOPED_TRACE(r.oque);
        // Each malformed text in the list above must throw instead of producing an object.
        EXPECT_THROW(bases::analisaObjeto("X", QString::fromUtf8(r.texto)), std::runtime_error);
    }
}

TEST_F(CriacaoBases, IniApontaParaAsBases) {
    // The fixture points WINDIR at its folder, and le reads the bare name Vortelo.ini, which the
    // checks below find there.
    EXPECT_EQ(qEnvironmentVariable("WINDIR"), pasta());
    // "<nada>" marks a missing key, so an empty value and an absent one can be told apart.
    auto le = [&](const char* secao, const char* chave) { return os::leValorIni("Vortelo.ini", secao, chave, "<nada>", 128); };
    for (const char* secao : {"Banco de Dados", "WMS"}) {
        SCOPED_TRACE(secao);
        EXPECT_EQ(le(secao, "Servidor"), "sqlite");
        EXPECT_EQ(le(secao, "User Name"), Usuario);
        EXPECT_EQ(le(secao, "Password"), Senha);
        const QString arquivo = le(secao, "Arquivo Dados");
        EXPECT_TRUE(QFileInfo(arquivo).isRelative()) << "relative to the INI's folder";
        // The relative file name, joined with the test folder, must give the exact path of that
        // base.
        EXPECT_EQ(QDir(pasta()).filePath(arquivo), std::string(secao) == "WMS" ? caminhoWms() : caminhoErp());
    }
    EXPECT_EQ(le("Outros Parametros", "Intervalo"), "30");
    EXPECT_EQ(le("Outros Parametros", "Quantidade digitos pedido"), "7");
    EXPECT_EQ(le("Outros Parametros", "Filial Integra Wms"), "1");
    EXPECT_EQ(le("Outros Parametros", "CdDeposMonitorar"), "0");
    EXPECT_EQ(le("Outros Parametros", "Gerar Log Consulta"), "1");

    // The string the program builds from these keys.
    EXPECT_EQ(stringConexaoErp(), "Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=erp.db;User ID=" + Usuario +
                                      "; ConnectionTimeout =0 ; Network Library=DBMSSOCN;PWD=" + Senha + ";Data Source=sqlite");
    // The parsed parts are looked up with lowercase keys.
    const auto partes = db::analisaStringConexao(stringConexaoWms());
    EXPECT_EQ(partes.value("data source"), "sqlite");
    EXPECT_EQ(partes.value("initial catalog"), "wms.db");
    EXPECT_EQ(partes.value("pwd"), Senha);
}

TEST_F(CriacaoBases, ChavesExtrasDoIni) {
    // The lowercase "intervalo" updates the existing "Intervalo" key, nullopt removes a key, and
    // the new key and new section are added.
    defineChavesIni({{"Outros Parametros", "intervalo", QString("0.5")},
                     {"Outros Parametros", "Quantidade digitos pedido", std::nullopt},
                     {"Outros Parametros", "Integrar Pedido Maior que", QString("5000")},
                     {"Seção Nova", "Chave", QString("valor")}});
    // A second call must keep the edits made by the first one.
    defineChavesIni({{"WMS", "Servidor", QString("servidor-wms")}});
    auto le = [&](const char* secao, const char* chave) { return os::leValorIni(arquivoIni(), secao, chave, "<nada>", 128); };
    EXPECT_EQ(le("Outros Parametros", "Intervalo"), "0.5");
    EXPECT_EQ(le("Outros Parametros", "Quantidade digitos pedido"), "<nada>");
    EXPECT_EQ(le("Outros Parametros", "Integrar Pedido Maior que"), "5000");
    EXPECT_EQ(le("Outros Parametros", "Filial Integra Wms"), "1") << "the other keys stay";
    EXPECT_EQ(le("Seção Nova", "Chave"), "valor");
    EXPECT_EQ(le("WMS", "Servidor"), "servidor-wms");
    EXPECT_EQ(le("Banco de Dados", "Servidor"), "sqlite");

    // Each section once: only the first section of a name is read.
    QFile f(arquivoIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // The edits merge into the one existing section instead of adding a second one, and the file
    // keeps CRLF line ends.
    EXPECT_EQ(texto.count("[Outros Parametros]"), 1);
    EXPECT_TRUE(texto.contains("\r\n"));
}

// rcc takes no wildcards: a schema or object file missing from bases.qrc would silently not exist.
TEST(RecursosBases, TodoArquivoSqlEstaCompiladoNoPrograma) {
    QString fontes;
    QFile cache(QStringLiteral(VORTELO_BIN_DIR "/CMakeCache.txt"));
    // The source folder comes from the CMAKE_HOME_DIRECTORY line of CMakeCache.txt, taking the
    // text after '='.
    if (cache.open(QIODevice::ReadOnly)) {
        for (const QByteArray& linha : cache.readAll().split('\n'))
            if (linha.startsWith("CMAKE_HOME_DIRECTORY:")) fontes = QString::fromUtf8(linha.mid(linha.indexOf('=') + 1)).trimmed();
    }
    if (fontes.isEmpty()) GTEST_SKIP() << "source folder unknown";
    bases::objetos(Tipo::Erp);  // makes sure the resources are registered
    const QDir raiz(fontes + "/databases");
    // Walks every .sql file under databases, recursively, and expects each to exist at ":/bases/"
    // followed by its relative path.
    QDirIterator it(raiz.path(), {"*.sql"}, QDir::Files, QDirIterator::Subdirectories);
    int vistos = 0;
    while (it.hasNext()) {
        const QString relativo = raiz.relativeFilePath(it.next());
        EXPECT_TRUE(QFile::exists(":/bases/" + relativo)) << relativo.toStdString() << " is not in databases/bases.qrc";
        ++vistos;
    }
    // At least three files must be seen, so an empty or wrong folder does not pass without
    // checking anything.
    EXPECT_GE(vistos, 3);
}

// Runs the fixture outside gtest's own calls to watch what it leaves behind.
class SondaBases : public TesteComBases {
public:
    // An empty body makes the fixture a complete class, so it can be built outside the test
    // runner.
    void TestBody() override {}
    void monta() { SetUp(); }
    void desmonta() { TearDown(); }
    using TesteComBases::pasta;
};

TEST(FixtureBases, RestauraWindirEApagaAPasta) {
    const bool tinha = qEnvironmentVariableIsSet("WINDIR");
    const QByteArray anterior = qgetenv("WINDIR");
    // Runs twice: once with WINDIR set to a path, once with it unset. Each time, setup must point
    // it at the folder and teardown must restore the earlier state and delete the folder.
    for (const char* inicial : {"/algum/lugar", static_cast<const char*>(nullptr)}) {
        if (inicial)
            qputenv("WINDIR", inicial);
        else
            qunsetenv("WINDIR");
        QString pasta;
        {
            SondaBases s;
            s.monta();
            pasta = s.pasta();
            EXPECT_EQ(qEnvironmentVariable("WINDIR"), pasta);
            s.desmonta();
        }
        if (inicial)
            EXPECT_EQ(qgetenv("WINDIR"), QByteArray(inicial));
        else
            EXPECT_FALSE(qEnvironmentVariableIsSet("WINDIR"));
        EXPECT_FALSE(QFileInfo::exists(pasta));
    }
    // Puts the real environment back after both rounds.
    if (tinha)
        qputenv("WINDIR", anterior);
    else
        qunsetenv("WINDIR");
}

TEST(FerramentaCriarBases, CriaAsBasesEOIni) {
    const QString programa = QStringLiteral(VORTELO_BIN_DIR "/criar_bases");
    if (!QFileInfo::exists(programa)) GTEST_SKIP() << "criar_bases not built";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // A nested folder that does not exist yet, which the tool must create.
    const QString pasta = tmp.filePath("nova/pasta");
    QProcess p;
    p.start(programa, {pasta, "--demo"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString saida = QString::fromLocal8Bit(p.readAllStandardOutput());
    for (const char* nome : {"erp.db", "wms.db", "Vortelo.ini"}) {
        EXPECT_TRUE(QFileInfo::exists(QDir(pasta).filePath(nome))) << nome;
        EXPECT_TRUE(saida.contains(nome)) << nome;
    }
    // The tool lists the files it wrote, but its output must not contain the INI password.
    EXPECT_FALSE(saida.contains(bases::ParametrosIni().senha)) << "the password is never shown";
    EXPECT_EQ(os::leValorIni(QDir(pasta).filePath("Vortelo.ini"), "Banco de Dados", "Arquivo Dados", "", 128), "erp.db");

    QProcess semPasta;
    // Run with no arguments, the tool must exit with a nonzero code.
    semPasta.start(programa, {});
    ASSERT_TRUE(semPasta.waitForFinished(30000));
    EXPECT_NE(semPasta.exitCode(), 0);
}

}  // namespace
