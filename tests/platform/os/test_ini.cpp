/*
 * Tests os::leValorIni, which reads one value from an INI file given a file, section, key, default
 * and buffer size. A table of cases runs against the same content written first with LF and then
 * with CRLF line ends. Further tests cover cutting values to the buffer size, UTF-8 versus Latin-1
 * bytes, a leading byte-order mark, missing files, rereading on every call, and bare file names
 * resolved against the WINDIR folder. LeituraIni gives each test a fresh temporary folder and a
 * helper that writes files into it, and WindirTemporario swaps WINDIR for the lifetime of one
 * object.
 */
#include "platform/os/ini.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points WINDIR at a folder for one test and puts the old value back.
class WindirTemporario {
public:
    // Both members are read before qputenv overwrites the variable. encodeName gives the folder in
    // the file system's byte encoding.
    explicit WindirTemporario(const QString& pasta)
        : tinha_(qEnvironmentVariableIsSet("WINDIR")), anterior_(qgetenv("WINDIR")) {
        qputenv("WINDIR", QFile::encodeName(pasta));
    }
    ~WindirTemporario() {
        // An unset WINDIR is unset again rather than left empty.
        if (tinha_)
            qputenv("WINDIR", anterior_);
        else
            qunsetenv("WINDIR");
    }

private:
    bool tinha_;
    QByteArray anterior_;
};

class LeituraIni : public ::testing::Test {
protected:
    // If the temporary folder could not be created, ASSERT stops the test before any file is
    // written.
    void SetUp() override { ASSERT_TRUE(pasta_.isValid()); }
    // Truncate lets a second write under the same name replace the old content, as
    // LeOArquivoDeNovoACadaChamada needs. The file is closed when f goes out of scope, before the
    // caller reads it.
    QString grava(const QString& nome, const QByteArray& bytes) {
        const QString caminho = QDir(pasta_.path()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return caminho;
    }
    QString pasta() const { return pasta_.path(); }

private:
    // QTemporaryDir removes the folder and its files when the fixture is destroyed.
    QTemporaryDir pasta_;
};

// Every line exercises one rule checked in Casos. The last line has no line end on purpose, and
// the repeated "banco de dados" section must not override the first one.
const char* const Conteudo =
    "; comentário no começo\n"
    "# outro comentário\n"
    "chave solta=antes de qualquer seção\n"
    "[Banco de Dados]\n"
    "Servidor=sqlite\n"
    "  Arquivo Dados  =   erp.db   \n"
    "User Name=\"  usuario com brancos  \"\n"
    "Password='segredo'\n"
    "SemIgual\n"
    ";Comentada=nao\n"
    "   # Recuada=nao\n"
    "Vazio=\n"
    "AspaSo=\"\n"
    "AspasDesiguais=\"abc'\n"
    "Aspas Internas=a \"b\" c\n"
    "Duplicada=primeira\n"
    "DUPLICADA=segunda\n"
    "Igual=a=b\n"
    "Acentos=Versão ação\n"
    "Tab\t=\tvalor\t\n"
    "[  Outros Parametros  ]\n"
    "Intervalo=30\n"
    "[WMS\n"
    "Quebrada=sim\n"
    "[banco de dados]\n"
    "SoNaSegunda=x\n"
    "Servidor=outro\n"
    "[Vazia]\n"
    "[Ultima]\n"
    "Final=fim";

struct Caso {
    const char* oque;
    const char* secao;
    const char* chave;
    const char* esperado;  // nullptr: the default comes back
};

// Section and key names are matched without regard to case and after trimming blanks. Only the
// first occurrence of a section or key counts, and only the first = splits a line. Matching outer
// quotes are stripped, while lone, unmatched or inner quotes stay. Lines starting with ; or #,
// even when indented, are skipped. A header without its closing bracket opens no section, so its
// keys stay in the previous one.
const Caso Casos[] = {
    {"valor simples", "Banco de Dados", "Servidor", "sqlite"},
    {"seção e chave sem caixa", "BANCO DE DADOS", "servidor", "sqlite"},
    {"brancos em volta da chave e do valor", "Banco de Dados", "Arquivo Dados", "erp.db"},
    {"brancos em volta dos nomes pedidos", "  Banco de Dados ", " Arquivo Dados ", "erp.db"},
    {"tabulações contam como brancos", "Banco de Dados", "Tab", "valor"},
    {"aspas duplas saem e guardam os brancos", "Banco de Dados", "User Name", "  usuario com brancos  "},
    {"aspas simples saem", "Banco de Dados", "Password", "segredo"},
    {"uma aspa sozinha fica", "Banco de Dados", "AspaSo", "\""},
    {"aspas que não casam ficam", "Banco de Dados", "AspasDesiguais", "\"abc'"},
    {"aspas no meio ficam", "Banco de Dados", "Aspas Internas", "a \"b\" c"},
    {"linha sem igual não é chave", "Banco de Dados", "SemIgual", nullptr},
    {"comentário com ponto e vírgula", "Banco de Dados", "Comentada", nullptr},
    {";Comentada não é o nome da chave", "Banco de Dados", ";Comentada", nullptr},
    {"comentário recuado com cerquilha", "Banco de Dados", "Recuada", nullptr},
    {"chave vazia dá texto vazio, não o padrão", "Banco de Dados", "Vazio", ""},
    {"a primeira chave repetida vale", "Banco de Dados", "duplicada", "primeira"},
    {"só o primeiro igual separa", "Banco de Dados", "Igual", "a=b"},
    {"acentos em UTF-8", "Banco de Dados", "Acentos", "Versão ação"},
    {"brancos dentro dos colchetes", "Outros Parametros", "Intervalo", "30"},
    {"cabeçalho sem colchete final não abre seção", "WMS", "Quebrada", nullptr},
    {"e a chave fica na seção anterior", "Outros Parametros", "Quebrada", "sim"},
    {"só a primeira seção do nome é lida", "Banco de Dados", "SoNaSegunda", nullptr},
    {"nem a segunda seção troca um valor", "banco de dados", "Servidor", "sqlite"},
    {"seção inexistente", "Inexistente", "Servidor", nullptr},
    {"seção vazia", "Vazia", "Final", nullptr},
    {"última linha sem fim de linha", "Ultima", "Final", "fim"},
    {"chave antes de toda seção não pertence a nenhuma", "", "chave solta", nullptr},
    {"chave pedida vazia", "Banco de Dados", "", nullptr},
};

TEST_F(LeituraIni, TabelaDeCasosComFinsDeLinhaLfECrLf) {
    // The cases expect the same values for both files, so a trailing \r must never end up in a
    // value.
    QByteArray lf = QByteArray(Conteudo);
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    for (const auto& [nome, bytes] : {std::pair{"lf.ini", lf}, std::pair{"crlf.ini", crlf}}) {
        const QString arquivo = grava(QString::fromLatin1(nome), bytes);
        for (const Caso& c : Casos) {
            SCOPED_TRACE(std::string(nome) + ": " + c.oque);
            // The sentinel default lets a case tell an empty value apart from a missing one.
            const QString esperado = c.esperado ? QString::fromUtf8(c.esperado) : QStringLiteral("<padrão>");
            EXPECT_EQ(os::leValorIni(arquivo, QString::fromUtf8(c.secao), QString::fromUtf8(c.chave),
                                     QStringLiteral("<padrão>"), 128),
                      esperado);
        }
    }
}

TEST_F(LeituraIni, ValorCortadoAoTamanhoDoBufferMenosUm) {
    const QByteArray longo(200, 'x');
    // K holds 200 characters in quotes; E holds two characters outside the BMP, four UTF-16 units
    // in all.
    const QString arquivo = grava(QStringLiteral("v.ini"), "[S]\nK=\"" + longo + "\"\nE=\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n");
    // A size of n allows at most n-1 UTF-16 units: 128 gives 127 characters, and 201 gives all
    // 200.
    EXPECT_EQ(os::leValorIni(arquivo, "S", "K", "", 128), QString(127, u'x'));
    EXPECT_EQ(os::leValorIni(arquivo, "S", "K", "", 201), QString(200, u'x'));
    // A size of 1 leaves room for nothing, and 0 is handled the same way: both give an empty
    // string.
    EXPECT_EQ(os::leValorIni(arquivo, "S", "K", "", 1), QString());
    EXPECT_EQ(os::leValorIni(arquivo, "S", "K", "", 0), QString());
    // The default is cut in the same way.
    EXPECT_EQ(os::leValorIni(arquivo, "S", "Ausente", "0123456789", 5), QStringLiteral("0123"));
    // Two characters outside the BMP are four UTF-16 units: a cut never splits one.
    EXPECT_EQ(os::leValorIni(arquivo, "S", "E", "", 4), QString::fromUtf8("\xF0\x9F\x98\x80"));
}

TEST_F(LeituraIni, Utf8OuLatin1QuandoOsBytesNaoSaoUtf8) {
    const QString arquivo = grava(QStringLiteral("utf8.ini"), "[Seção]\nDescrição=Peça de reposição\n");
    EXPECT_EQ(os::leValorIni(arquivo, QStringLiteral("Seção"), QStringLiteral("Descrição"), "", 128),
              QStringLiteral("Peça de reposição"));
    // These bytes are not valid UTF-8, so the section, the key and the value are all read as
    // Latin-1 and still match the UTF-8 names asked for.
    const QString latin1 = grava(QStringLiteral("latin1.ini"), "[Se\xE7\xE3o]\nDescri\xE7\xE3o=Pe\xE7" "a\n");
    EXPECT_EQ(os::leValorIni(latin1, QStringLiteral("Seção"), QStringLiteral("Descrição"), "", 128), QStringLiteral("Peça"));
}

TEST_F(LeituraIni, MarcaDeOrdemUtf8NaoEscondeAPrimeiraSecao) {
    // Without skipping the byte-order mark, the first line would not read as a section header.
    const QString arquivo = grava(QStringLiteral("bom.ini"), "\xEF\xBB\xBF[Banco de Dados]\r\nServidor=sqlite\r\n");
    EXPECT_EQ(os::leValorIni(arquivo, "Banco de Dados", "Servidor", "", 128), QStringLiteral("sqlite"));
}

// A missing file, a folder, and an empty name all give the default rather than an error.
TEST_F(LeituraIni, ArquivoAusenteOuPastaDaOPadrao) {
    EXPECT_EQ(os::leValorIni(QDir(pasta()).filePath("nao_existe.ini"), "S", "K", "padrão", 128), QStringLiteral("padrão"));
    EXPECT_EQ(os::leValorIni(pasta(), "S", "K", "padrão", 128), QStringLiteral("padrão"));
    EXPECT_EQ(os::leValorIni(QString(), "S", "K", "padrão", 128), QStringLiteral("padrão"));
}

// Nothing is cached between calls. After the rewrite the new value comes back, and after the file
// is removed the empty default comes back.
TEST_F(LeituraIni, LeOArquivoDeNovoACadaChamada) {
    const QString arquivo = grava(QStringLiteral("Vortelo.ini"), "[Outros Parametros]\nNao Consolidar=0\n");
    EXPECT_EQ(os::leValorIni(arquivo, "Outros Parametros", "Nao Consolidar", "", 128), QStringLiteral("0"));
    grava(QStringLiteral("Vortelo.ini"), "[Outros Parametros]\nNao Consolidar=1\n");
    EXPECT_EQ(os::leValorIni(arquivo, "Outros Parametros", "Nao Consolidar", "", 128), QStringLiteral("1"));
    QFile::remove(arquivo);
    EXPECT_EQ(os::leValorIni(arquivo, "Outros Parametros", "Nao Consolidar", "", 128), QString());
}

// The file is written before WINDIR is pointed at the folder; the old WINDIR comes back when
// windir leaves scope.
TEST_F(LeituraIni, NomesComoNoWindows) {
    grava(QStringLiteral("Vortelo.ini"), "[WMS]\nServidor=sqlite\n");
    WindirTemporario windir(pasta());
    struct {
        QString arquivo;
        const char* oque;
    } nomes[] = {
        {QStringLiteral("Vortelo.ini"), "nome sem pasta: procurado na pasta do Windows"},
        {QStringLiteral("VORTELO.INI"), "caixa do nome não importa"},
        {pasta() + QStringLiteral("\\Vortelo.INI"), "barra invertida separa a pasta, como em CaminhoIni"},
        {pasta() + QStringLiteral("/vortelo.ini"), "caminho completo"},
    };
    // A bare name is searched in the WINDIR folder regardless of case, and a backslash before the
    // name works as a path separator.
    for (const auto& n : nomes) {
        SCOPED_TRACE(n.oque);
        EXPECT_EQ(os::leValorIni(n.arquivo, "WMS", "Servidor", "", 128), QStringLiteral("sqlite"));
    }
    // A bare name with no such file in that folder gives the default.
    EXPECT_EQ(os::leValorIni(QStringLiteral("Outro.ini"), "WMS", "Servidor", "nada", 128), QStringLiteral("nada"));
}

}  // namespace
