/*
 * Implements the interaction interface with Qt widgets: modal message boxes, the yes/no question,
 * the error dialog, file choice and a pop-up menu, each parented to the active window. The
 * constructor registers the object as the current interacao(), and the destructor clears it only
 * when it is still the registered one. An Aberto guard counts every modal window in abertos_ for
 * as long as it is open. The pointer and the program's exit are handled here too.
 */
#include "shared/ui/interacao_widgets.h"
#include "shared/ui/glb_err_sist.h"
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

namespace {

// Counts an open modal window for ocupada(), whichever way the window ends.
struct Aberto {
    int& n;
    explicit Aberto(int& c) : n(c) { ++n; }
    ~Aberto() { --n; }
};

QMessageBox::Icon iconeQt(IconeMensagem i) {
    switch (i) {
    case IconeMensagem::Critico: return QMessageBox::Critical;
    case IconeMensagem::Pergunta: return QMessageBox::Question;
    case IconeMensagem::Exclamacao: return QMessageBox::Warning;
    case IconeMensagem::Informacao: break;
    }
    // Informacao, and any value outside the enum, gives the information icon.
    return QMessageBox::Information;
}

// Only CR LF pairs become line feeds; a lone CR is left as it is.
QString semCr(QString s) { return s.replace(QLatin1String("\r\n"), QLatin1String("\n")); }

}  // namespace

InteracaoWidgets::InteracaoWidgets() { defineInteracao(this); }

InteracaoWidgets::~InteracaoWidgets() {
    if (&interacao() == this) defineInteracao(nullptr);
}

QString InteracaoWidgets::mostraErro(const DadosDialogoErro& dados) {
    Aberto aberto(abertos_);
    GLB_ERR_SIST dialogo(QApplication::activeWindow());
    dialogo.carrega(dados);
    // This is the dialog's answer, which is CANCELAR when the dialog was closed without pressing a
    // button.
    dialogo.exec();
    return dialogo.resposta();
}

void InteracaoWidgets::mensagem(IconeMensagem icone, const QString& titulo, const QString& texto) {
    Aberto aberto(abertos_);
    QMessageBox caixa(iconeQt(icone), titulo, semCr(texto), QMessageBox::Ok, QApplication::activeWindow());
    // Plain text makes characters such as '<' in a message or an SQL statement show as typed.
    caixa.setTextFormat(Qt::PlainText);
    caixa.exec();
}

int InteracaoWidgets::pergunta(const QString& titulo, const QString& texto, bool padraoNao) {
    Aberto aberto(abertos_);
    QMessageBox caixa(QMessageBox::Question, titulo, semCr(texto), QMessageBox::Yes | QMessageBox::No,
                      QApplication::activeWindow());
    caixa.setTextFormat(Qt::PlainText);
    caixa.setDefaultButton(padraoNao ? QMessageBox::No : QMessageBox::Yes);
    caixa.exec();
    // Closing the box without pressing Yes, whether by No, Escape or the close box, returns 7.
    return caixa.clickedButton() == caixa.button(QMessageBox::Yes) ? 6 : 7;
}

QString InteracaoWidgets::filtroQt(const QString& filtro) {
    // Filters come as pairs in the form "description|patterns"; a text without '|' is passed to Qt
    // as it is.
    if (!filtro.contains(QLatin1Char('|'))) return filtro;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList saida;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString padroes = partes[i + 1];
        padroes.replace(QLatin1Char(';'), QLatin1Char(' '));
        saida << partes[i] + QStringLiteral(" (") + padroes + QLatin1Char(')');
    }
    return saida.join(QStringLiteral(";;"));
}

QString InteracaoWidgets::escolheArquivo(const QString& titulo, const QString& filtro, bool salvar) {
    Aberto aberto(abertos_);
    QFileDialog dialogo(QApplication::activeWindow(), titulo, QString(), filtroQt(filtro));
    dialogo.setAcceptMode(salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a new name, while opening accepts only an existing file; a cancelled dialog
    // gives an empty string.
    dialogo.setFileMode(salvar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialogo.exec() != QDialog::Accepted) return {};
    return dialogo.selectedFiles().value(0);
}

int InteracaoWidgets::mostraMenu(const QStringList& entradas) {
    Aberto aberto(abertos_);
    QMenu menu(QApplication::activeWindow());
    for (const QString& e : entradas) menu.addAction(e);
    const QAction* escolhida = menu.exec(QCursor::pos());
    // The result is the index of the chosen entry in the order given, or -1 when the menu is
    // dismissed.
    return escolhida ? int(menu.actions().indexOf(escolhida)) : -1;
}

void InteracaoWidgets::definePonteiro(Ponteiro p) {
    // The pointer is one setting, not a stack: any number of hourglasses is undone by one arrow.
    if (p == Ponteiro::Ampulheta) {
        if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::WaitCursor);
        else QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void InteracaoWidgets::encerraPrograma(int codigo) {
    // All C streams are flushed first. std::exit then ends the process without unwinding the
    // stack, so the destructors of local objects, such as Aberto guards and open dialogs, do not
    // run.
    std::fflush(nullptr);
    std::exit(codigo);
}
