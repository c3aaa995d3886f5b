// The check screens' registry, and the fixture their tests stand on, walked through with a small
// screen of the same make: a filter box, a search button, a grid and its pop-up menu.
#include "platform/ui/grade_flex.h"
#include "screens/ui/glb_consulta.h"
#include "screens/ui/telas_conferencia.h"
#include "shared/rotinas_sql.h"
#include "shared/ui/interacao_ui.h"
#include "shared/ui/registro_telas.h"
#include "support/teste_tela.h"
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

using Pedido = InteracaoRoteirizada::Pedido;

namespace {

// For every registered name, the created dialog takes that name as its object name and gets the
// parent that was passed in.
TEST(TelasConferencia, CadaTelaRegistradaEUmDialogoComOSeuNome) {
    RegistraTelasConferencia();
    for (const QString& nome : NomesTelas()) {
        SCOPED_TRACE(nome.toStdString());
        QWidget pai;
        std::unique_ptr<QDialog> tela(CriaTela(nome, &pai));
        ASSERT_NE(tela, nullptr);
        EXPECT_EQ(tela->objectName(), nome);
        EXPECT_EQ(tela->parentWidget(), &pai);
    }
}

// Registering a taken name replaces its factory in place and keeps the first registration's order.
// A factory runs only when its screen is created, so feitas stays 1 here because only TELA_B was
// made with it. Names are matched as written, and an unknown name gives nullptr.
TEST(RegistroTelas, RegistraSubstituiERetira) {
    int feitas = 0;
    auto fabrica = [&](QWidget* pai) {
        ++feitas;
        return new QDialog(pai);
    };
    RegistraTela("TELA_A", fabrica);
    RegistraTela("TELA_B", fabrica);
    RegistraTela("TELA_A", [](QWidget* pai) {
        auto* d = new QDialog(pai);
        d->setObjectName("NOME_PROPRIO");
        return d;
    });
    EXPECT_LT(NomesTelas().indexOf("TELA_A"), NomesTelas().indexOf("TELA_B")) << "in the order registered";
    EXPECT_EQ(NomesTelas().count("TELA_A"), 1) << "replaced, not added twice";
    std::unique_ptr<QDialog> a(CriaTela("TELA_A", nullptr));
    ASSERT_NE(a, nullptr);
    // CriaTela gives a screen the registered name only when its factory left the object name
    // empty, as TELA_B shows.
    EXPECT_EQ(a->objectName(), "NOME_PROPRIO") << "a screen's own name is kept";
    std::unique_ptr<QDialog> b(CriaTela("TELA_B", nullptr));
    EXPECT_EQ(b->objectName(), "TELA_B");
    EXPECT_EQ(feitas, 1);
    EXPECT_EQ(CriaTela("TELA_C", nullptr), nullptr);
    EXPECT_FALSE(TelaRegistrada("tela_a")) << "names as written";

    RegistraTela("TELA_A", {});
    RegistraTela("TELA_B", {});
    EXPECT_FALSE(TelaRegistrada("TELA_A"));
    EXPECT_FALSE(NomesTelas().contains("TELA_B"));
    EXPECT_EQ(CriaTela("TELA_A", nullptr), nullptr);
}

// Pads each column to its widest cell and leaves the last column unpadded. Trailing spaces are
// trimmed, so "PORCA " becomes "PORCA". Columns of zero width are omitted unless the second
// argument is true.
TEST(GradeComoTexto, TabelaComTituloEColunasVisiveis) {
    GradeFlex g;
    g.setFormatString(QStringLiteral("<Código|<Descrição|>Oculta|>Qtde"));
    // Three rows: the titles and two data rows.
    g.setRows(3);
    const QStringList linhas[] = {{"1001", "PARAFUSO", "x", "60"}, {"12", "PORCA ", "y", "4"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) g.setTextMatrix(r + 1, c, linhas[r][c]);
    g.setColWidth(2, 0);
    EXPECT_EQ(GradeComoTexto(g),
              "Código | Descrição | Qtde\n"
              "1001   | PARAFUSO  | 60\n"
              "12     | PORCA     | 4\n");
    EXPECT_EQ(GradeComoTexto(g, true),
              "Código | Descrição | Oculta | Qtde\n"
              "1001   | PARAFUSO  | x      | 60\n"
              "12     | PORCA     | y      | 4\n");
}

// Lists the products whose description starts with the filter; the grid's pop-up menu inactivates
// the product of the row clicked.
class TELA_PRODUTOS : public QDialog {
public:
    explicit TELA_PRODUTOS(QWidget* pai = nullptr) : QDialog(pai) {
        setObjectName(QStringLiteral("TELA_PRODUTOS"));
        resize(500, 300);
        // Installed on the dialog, this makes typed text reach the box in upper case, as the menu
        // test shows.
        new FiltroTrataTecla(this, 0);
        TXT_FILTRO = new QLineEdit(this);
        TXT_FILTRO->setObjectName(QStringLiteral("TXT_FILTRO"));
        TXT_FILTRO->setGeometry(8, 8, 200, 24);
        auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
        pesquisar->setObjectName(QStringLiteral("CMD_PESQUISAR"));
        pesquisar->setGeometry(216, 8, 100, 24);
        GRD_PRODUTOS = new GradeFlex(this);
        GRD_PRODUTOS->setObjectName(QStringLiteral("GRD_PRODUTOS"));
        GRD_PRODUTOS->setGeometry(8, 40, 484, 250);
        GRD_PRODUTOS->setFormatString(QStringLiteral("<Código|<Descrição|<Situação"));
        connect(pesquisar, &QPushButton::clicked, this, &TELA_PRODUTOS::pesquisa);
        // Only a right click opens the menu.
        connect(GRD_PRODUTOS, &GradeFlex::MouseDown, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
            if (b == Qt::RightButton) menu();
        });
    }
    // Matches descriptions that start with the filter text. If the query fails, the grid is left
    // as it was; otherwise it is cut back to its title row and refilled, showing any nonzero
    // STS_PROD as Inativo.
    void pesquisa() {
        db::Recordset rs;
        if (!ExecutaConsulta(rs, QStringLiteral("EST_PROD"), QStringLiteral("CD_PROD, DS_PROD, STS_PROD"),
                             QStringLiteral("CD_EMP = 1 AND DS_PROD LIKE '") + TXT_FILTRO->text() + QStringLiteral("%'"),
                             QStringLiteral("CD_PROD"), 0))
            return;
        GRD_PRODUTOS->setRows(1);
        for (; !rs.eof(); rs.moveProximo())
            GRD_PRODUTOS->AddItem(rs.texto("CD_PROD") + '\t' + rs.texto("DS_PROD") + '\t' +
                                  (rs.campo("STS_PROD").toInt() ? QStringLiteral("Inativo") : QStringLiteral("Ativo")));
    }
    // A MouseRow below 1 is the title row, which gets no menu. Any answer other than the first
    // entry, such as -1 for a dismissed menu, changes nothing.
    void menu() {
        const int linha = GRD_PRODUTOS->MouseRow();
        if (linha < 1) return;
        if (interacao().mostraMenu({QStringLiteral("Inativar produto")}) != 0) return;
        // Marks the product in column 0 of the clicked row as inactive, then searches again so the
        // grid shows the new status.
        AlteraRegistro(QStringLiteral("EST_PROD"), {QStringLiteral("STS_PROD")}, {1},
                       QStringLiteral("CD_EMP = 1 AND CD_PROD = ") + GRD_PRODUTOS->TextMatrix(linha, 0), false, 0);
        pesquisa();
    }
    QLineEdit* TXT_FILTRO;
    GradeFlex* GRD_PRODUTOS;
};

class FerramentasDeTela : public TesteDeTela {
protected:
    // Seeds three products, two of them starting with PARAFUSO, before connecting.
    void SetUp() override {
        TesteDeTela::SetUp();
        executaErp("INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD, STS_PROD) VALUES "
                   "(1, 1001, 'PARAFUSO 8MM', 0), (1, 1002, 'PORCA 8MM', 0), (1, 1003, 'PARAFUSO 10MM', 0)");
        conecta();
    }
};

TEST_F(FerramentasDeTela, PesquisaEMenuDaGradeComoOOperador) {
    TELA_PRODUTOS tela;
    // The first menu is dismissed and the second picks its only entry. Row 2 holds 1003, so only
    // that product is inactivated.
    ui.respostasMenu = {-1, 0};
    std::string antes, desistiu, depois;
    quandoModal([&](QWidget* m) {
        digita(m, "TXT_FILTRO", QStringLiteral("para"));
        clica(m, "CMD_PESQUISAR");
        auto* grade = controle<GradeFlex>(m, "GRD_PRODUTOS");
        antes = GradeComoTexto(*grade);
        clicaCelula(*grade, 2, 1, Qt::RightButton);  // dismissed
        desistiu = GradeComoTexto(*grade);
        clicaCelula(*grade, 2, 1, Qt::RightButton);
        depois = GradeComoTexto(*grade);
        m->close();
    });
    tela.exec();
    EXPECT_EQ(tela.TXT_FILTRO->text(), "PARA") << "typed key by key, through the window's key preview";
    EXPECT_EQ(antes,
              "Código | Descrição     | Situação\n"
              "1001   | PARAFUSO 8MM  | Ativo\n"
              "1003   | PARAFUSO 10MM | Ativo\n");
    EXPECT_EQ(desistiu, antes);
    EXPECT_EQ(depois,
              "Código | Descrição     | Situação\n"
              "1001   | PARAFUSO 8MM  | Ativo\n"
              "1003   | PARAFUSO 10MM | Inativo\n");
    ASSERT_EQ(ui.quantos(Pedido::Menu), 2);
    EXPECT_EQ(ui.ultimo(Pedido::Menu)->entradas, QStringList{QStringLiteral("Inativar produto")});
    EXPECT_EQ(valorSql(bases::Tipo::Erp, "SELECT STS_PROD FROM EST_PROD WHERE CD_PROD = 1003").toInt(), 1);
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD", "STS_PROD = 1"), 1);
}

// Each test starts from freshly seeded databases.
TEST_F(FerramentasDeTela, CadaTesteComBasesNovas) {
    // The product the test above inactivated is active again here.
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD", "STS_PROD = 1"), 0);
}

}  // namespace

// A click into a box that selects its text on entering, then digits typed: the click that brought
// the focus keeps the selection, so the digits replace the text instead of going in where the
// pointer was.
class SelecaoNoClique : public TesteDeTela {
protected:
    void SetUp() override {
        TesteDeTela::SetUp();
        conecta();
    }
};

// Covers three registered check screens and the product search.
TEST_F(SelecaoNoClique, DigitosSubstituemOTextoDaCaixaClicada) {
    RegistraTelasConferencia();
    struct Caso {
        const char* tela;   // a check screen's name, or GLB_CONSULTA for the product search
        const char* caixa;
        const char* antes;  // in the box before the click
        std::function<void(QWidget*)> prepara;
    };
    // The step for cases whose box is usable as soon as the screen opens.
    const auto nada = [](QWidget*) {};
    const Caso casos[] = {
        {"ESTOQUE_NOTA_ENTRADA", "TXT_NR_DOCUMENTO", "123", nada},
        {"ESTOQUE_RESSUPRIMENTO_INTEGRADO", "TXT_NR_DOCUMENTO", "123", nada},
        {"EST_ESTOQUE", "TXT_CD_PROD", "123", [](QWidget* t) { controle<QAbstractButton>(t, "ChkInfProduto")->setChecked(true); }},
        {"GLB_CONSULTA", "txt_Procura", "PARAFUSO", nada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tela);
        // The product search is not in the registry, so it is built with NovaConsultaProdutos.
        std::unique_ptr<QDialog> tela(QLatin1String(c.tela) == QLatin1String("GLB_CONSULTA")
                                          ? NovaConsultaProdutos(nullptr)
                                          : CriaTela(QLatin1String(c.tela), nullptr));
        ASSERT_NE(tela, nullptr);
        QString antesDeDigitar, depois;
        bool selecionada = false;
        quandoModal([&](QWidget* m) {
            c.prepara(m);
            auto* caixa = controle<QLineEdit>(m, c.caixa);
            caixa->setText(QLatin1String(c.antes));
            // The focus elsewhere, so that the click is what brings it.
            controle(m, QLatin1String(c.tela) == QLatin1String("GLB_CONSULTA") ? "CBO_CAMPOS" : "CmdPesquisar")->setFocus();
            // Clicks the middle of the box, where the caret would land without the select-on-entry
            // behaviour.
            QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(caixa->width() / 2, caixa->height() / 2));
            // Counts as selected only when the box has the focus and its whole text is selected.
            selecionada = caixa->hasFocus() && caixa->selectedText() == caixa->text();
            antesDeDigitar = caixa->text();
            QTest::keyClicks(caixa, QStringLiteral("777"));
            depois = caixa->text();
            m->close();
        });
        tela->exec();
        EXPECT_TRUE(selecionada) << antesDeDigitar.toStdString();
        EXPECT_EQ(depois, "777") << "the box held " << antesDeDigitar.toStdString();
    }
}
