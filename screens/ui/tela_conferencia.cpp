#include "screens/ui/tela_conferencia.h"
#include "platform/db/recordset.h"
#include "platform/ui/grade_flex.h"
#include "shared/conexao_banco.h"
#include "shared/interacao.h"
#include "shared/trata_erro.h"
#include "shared/ui/interacao_ui.h"
#include "shared/ui/listas_grades.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TelaConferencia::TelaConferencia(const DescricaoTela& descricao, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      descricao_(descricao) {
    setObjectName(QLatin1String(descricao.nome));
    setWindowTitle(QString::fromUtf8(descricao.titulo));
    setModal(true);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);

    grade = new GradeFlex(Frame1);
    grade->setObjectName(QLatin1String(descricao.nomeGrade));
    CmdPesquisar = kit::botao(Frame1, "CmdPesquisar", QStringLiteral("&Pesquisar"));
    if (descricao.temCopiar) CMD_COPIAR = kit::botao(Frame1, "CMD_COPIAR", QStringLiteral("&Copiar"));
    LBL_INFO_PROGRES = kit::rotulo(Frame1, "LBL_INFO_PROGRES");
    kit::negrito(LBL_INFO_PROGRES);
    PB = new QProgressBar(descricao.barraNoFrame ? static_cast<QWidget*>(Frame1) : this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setTextVisible(false);
    PB->setRange(0, 100);
    PB->setValue(0);

    // Key preview: upper case and Enter as Tab for every control; Esc is watched in eventFilter.
    // The application-wide filter already sees every control's events: a screen that also filtered a
    // control itself would handle each of its events twice.
    new FiltroTrataTecla(this, 0);
    qApp->installEventFilter(this);

    connect(CmdPesquisar, &QPushButton::clicked, this, &TelaConferencia::CmdPesquisar_Click);
    if (CMD_COPIAR) connect(CMD_COPIAR, &QPushButton::clicked, this, &TelaConferencia::CMD_COPIAR_Click);
    connect(grade, &GradeFlex::RowColChange, this, &TelaConferencia::grade_RowColChange);
}

TelaConferencia::~TelaConferencia() {
    if (qApp) qApp->removeEventFilter(this);
}

void TelaConferencia::setVisible(bool visivel) {
    if (visivel && !carregada_) carrega();
    QDialog::setVisible(visivel);
}

void TelaConferencia::carrega() {
    if (carregada_) return;
    carregada_ = true;
    Ampulheta();
    move(0, 0);
    passosCarga();
    // A failed connection was already reported by ConectaBanco; the screen opens all the same.
    if (ConectaErp() && ConectaWms()) Limpar();
    CursorNormal();
}

void TelaConferencia::Limpar() {
    LBL_INFO_PROGRES->clear();
    PB->setMinimum(0);
    CancelaPesquisa = false;
    LimpaGrid(*grade);
    if (CMD_COPIAR) CMD_COPIAR->setEnabled(false);
    limpaTela();
}

void TelaConferencia::Pesquisar() {
    Acao acao(*this);
    pesquisa();
}

void TelaConferencia::Fechar() { close(); }

void TelaConferencia::Desabilita() { Frame1->setEnabled(false); }

void TelaConferencia::iniciaFase(const QString& texto) {
    CancelaPesquisa = false;
    Ampulheta();
    mostraFase(texto);
    if (!barraDoChamador) PB->setValue(0);
    // The content, not the window: a disabled window gets no keys, and Esc must arrive.
    if (!conteudoDesabilitado_ && Frame1->isEnabled()) {
        Frame1->setEnabled(false);
        conteudoDesabilitado_ = true;
    }
}

void TelaConferencia::mostraFase(const QString& texto) {
    LBL_INFO_PROGRES->setText(texto);
    CedeVez();
}

TelaConferencia::Preenchimento TelaConferencia::preencheGrade(db::Recordset& rs, const QString& textoFase,
                                                            const std::function<Linha(const db::Recordset&)>& linha) {
    Preenchimento p;
    if (!barraDoChamador) PB->setMaximum(qMax(1, rs.contagem()));
    mostraFase(textoFase);
    while (!rs.eof()) {
        if (descricao_.paraComEsc && CancelaPesquisa) {
            p.cancelada = true;
            break;
        }
        const Linha l = linha(rs);
        if (l == Linha::Para) {
            p.parada = true;
            break;
        }
        ++p.lidas;
        if (l == Linha::Listada) ++p.listadas;
        rs.moveProximo();
        if (!barraDoChamador) PB->setValue(qMin(PB->value() + 1, PB->maximum()));
        CedeVez();
    }
    return p;
}

void TelaConferencia::encerraFase() {
    if (!barraDoChamador) PB->setValue(0);
    LBL_INFO_PROGRES->clear();
    CursorNormal();
}

TelaConferencia::Acao::Acao(TelaConferencia& t) : tela_(t) { ++tela_.ocupada_; }

TelaConferencia::Acao::~Acao() {
    if (--tela_.ocupada_ == 0) tela_.fimOcupacao();
}

void TelaConferencia::fimOcupacao() {
    if (conteudoDesabilitado_) {
        Frame1->setEnabled(true);
        conteudoDesabilitado_ = false;
    }
}

void TelaConferencia::poe(QWidget* controle, QWidget* pai, const kit::Twips& onde) {
    if (controle->parentWidget() != pai) {
        controle->setParent(pai);
        controle->show();
    }
    kit::posiciona(controle, onde);
}

void TelaConferencia::CmdPesquisar_Click() { Pesquisar(); }

void TelaConferencia::CMD_COPIAR_Click() {
    // The copy yields for every cell: the window stays open until it ends.
    Acao acao(*this);
    CopiaGrid(*grade);
}

void TelaConferencia::grade_RowColChange() {
    if (!descricao_.prendeColuna || corrigindoColuna_) return;
    if (grade->Col() == 0 || grade->Col() == 1) return;
    corrigindoColuna_ = true;
    grade->setCol(0);
    corrigindoColuna_ = false;
}

bool TelaConferencia::eventFilter(QObject* alvo, QEvent* e) {
    // Esc is seen before any control takes it, also while the content is disabled for a search.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        auto* w = qobject_cast<QWidget*>(alvo);
        if (w && w->window() == this && descricao_.paraComEsc) CancelaPesquisa = true;
    }
    return QDialog::eventFilter(alvo, e);
}

void TelaConferencia::keyPressEvent(QKeyEvent* e) {
    // Esc does not close a check screen; only the close box does.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TelaConferencia::closeEvent(QCloseEvent* e) {
    // Closing mid-fill would free the screen under its own loop.
    if (ocupada()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
