#pragma once
#include "platform/ui/kit_tela.h"
#include <QDialog>
#include <functional>

class GradeFlex;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
namespace db {
class Recordset;
}

// What tells one check screen from another in the frame they share; each screen declares its own
// as a constant and hands it to TelaConferencia.
struct DescricaoTela {
    const char* nome;       // the window's object name, which its button opens it by
    const char* titulo;     // the window's caption (UTF-8)
    const char* nomeGrade;  // object name of the main result grid
    bool paraComEsc;        // Esc stops the grid's fill
    bool temCopiar;         // the screen has CMD_COPIAR
    bool prendeColuna;      // the grid's current cell is held in column 0 or 1
    bool barraNoFrame;      // PB lies inside Frame1 (else below it, on the window)
};

// The frame every check screen stands on: a fixed modal window at the top left corner, Frame1 with
// the content, the main grid, CmdPesquisar, CMD_COPIAR, the phase label LBL_INFO_PROGRES and the
// progress bar PB; the load (connects both databases, then Limpar), the search with its phases and
// row-by-row fill that Esc stops, key preview, copy and closing.
//
// A screen adds its own controls (to Frame1 or wherever it places the frame's ones) and overrides
// pesquisa(), and limpaTela() / passosCarga() where its own resets and load steps are.
class TelaConferencia : public QDialog {
    Q_OBJECT
public:
    TelaConferencia(const DescricaoTela& descricao, QWidget* pai = nullptr);
    ~TelaConferencia() override;

    const DescricaoTela& descricao() const { return descricao_; }

    // The screen's load; runs once, before the screen first shows (also when a test calls it first).
    void carrega();
    // Common resets, then the screen's own.
    void Limpar();
    // The screen's search, with the close box idle meanwhile (the button's click runs it too).
    void Pesquisar();
    void Fechar();
    // Frame1 stops taking input.
    void Desabilita();
    void Excluir() {}
    void Imprimir() {}

    // True while a search or an action runs: closing the window is refused meanwhile.
    bool ocupada() const { return ocupada_ > 0; }

    void setVisible(bool visivel) override;

    QFrame* Frame1;
    GradeFlex* grade;  // the main grid, under the screen's own grid name
    QPushButton* CmdPesquisar;
    QPushButton* CMD_COPIAR = nullptr;  // only on the screens that copy
    QProgressBar* PB;
    QLabel* LBL_INFO_PROGRES;
    bool CancelaPesquisa = false;

    // What a row of the fill did: listed, left out, or the fill stops here (that row not listed).
    enum class Linha { Listada, Pulada, Para };
    struct Preenchimento {
        int lidas = 0;           // rows gone through
        int listadas = 0;        // rows the screen listed
        bool cancelada = false;  // Esc stopped it
        bool parada = false;     // the screen stopped it (Linha::Para)
    };

protected:
    // The screen's search (its Pesquisar): validations first, then iniciaFase, the query,
    // preencheGrade and encerraFase.
    virtual void pesquisa() = 0;
    // The screen's own resets, after the common ones.
    virtual void limpaTela() {}
    // The screen's extra load steps, before connecting.
    virtual void passosCarga() {}

    // CancelaPesquisa off, hourglass, the phase text painted, the content disabled until the search
    // ends (Esc still arrives).
    void iniciaFase(const QString& texto);
    // Another phase text, painted.
    void mostraFase(const QString& texto);
    // One row at a time from the current row of `rs` to the end: PB's maximum the row count, the
    // phase text, then per row `linha`, PB advanced and a yield; before each row the fill stops
    // once Esc was pressed (on the screens that stop at Esc).
    Preenchimento preencheGrade(db::Recordset& rs, const QString& textoFase,
                                const std::function<Linha(const db::Recordset&)>& linha);
    // PB to 0, phase text empty, normal pointer.
    void encerraFase();
    // While set, PB belongs to the caller (an import counting its lines): the phases and the fill
    // leave it as it is. A repaint of the bar per search would cost more than the search.
    bool barraDoChamador = false;

    // Held while an action other than the search runs (a menu's action, an import): the window
    // refuses to close until it ends.
    class Acao {
    public:
        explicit Acao(TelaConferencia& t);
        ~Acao();
        Acao(const Acao&) = delete;
        Acao& operator=(const Acao&) = delete;

    private:
        TelaConferencia& tela_;
    };

    // Puts one of the frame's controls (or any control) on `pai` at a place of the drawing.
    static void poe(QWidget* controle, QWidget* pai, const kit::Twips& onde);

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void CmdPesquisar_Click();
    void CMD_COPIAR_Click();
    void grade_RowColChange();
    void fimOcupacao();

    DescricaoTela descricao_;
    bool carregada_ = false;
    int ocupada_ = 0;
    bool conteudoDesabilitado_ = false;  // by iniciaFase, given back when the search ends
    bool corrigindoColuna_ = false;
};
