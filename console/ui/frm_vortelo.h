#pragma once
#include <QSystemTrayIcon>
#include <QTime>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
enum class Saida;
namespace kit {
class RotuloAjustado;
}

// The main window: start-up settings, the scheduler's timer, the status outputs of the run (shown
// from Painel()), the operator's buttons and the notification-area icon.
class FRM_VORTELO : public QWidget {
    Q_OBJECT
public:
    explicit FRM_VORTELO(QWidget* parent = nullptr);
    ~FRM_VORTELO() override;

    // The window's load: settings, first scheduled time, version, workstation, icon. Ends the
    // program (through the interaction seam) on a bad start-up setting, before the icon is added.
    void carrega();

    // Set by the scheduler while a consolidation works: the window then refuses to close, so the
    // run never goes on against an unloaded window.
    // While a run works the window refuses to close (the scheduler sets it through the panel).
    bool consolidando() const;

    // Turns the scheduler's timer on again, unless a pop-up panel is still shown, and enables
    // Frame1 unless the release panel is shown.
    void religaAgendador();
    bool painelAberto() const;

    QSystemTrayIcon* bandeja() const { return bandeja_; }

    // What a check-screen button does: Frame1 and the scheduler's timer off, the screen shown
    // modally, both on again (religaAgendador) once it has closed.
    void abreTelaConferencia(const QString& nomeTela);
    // Shows the registered screen of that name modally, over the window, and returns when it has
    // closed; a name not registered does nothing.
    virtual void abreTela(const QString& nomeTela);

    // Window heights, in twips as the layout was drawn.
    static constexpr int AlturaLogOculto = 4600;
    static constexpr int AlturaLogVisivel = 9840;

    // Controls, under their names.
    QGroupBox* Frame1 = nullptr;
    QPushButton* CMD_IMPORT = nullptr;
    QPushButton* CmdGerarAqEndereco = nullptr;
    QPushButton* CmdSolicitacao = nullptr;
    QPushButton* CMD_REENVIA_PED_WMS = nullptr;
    QPushButton* CMD_MINIMIZAR = nullptr;
    QPushButton* CmdReconferir = nullptr;
    QPushButton* CmdConferenciaIntegracaoEntrada = nullptr;
    QPushButton* CmdComparaEstoque = nullptr;
    QPushButton* CmdComparaEndereco = nullptr;
    QPushButton* CmdRetransmitirPedido = nullptr;
    QPushButton* CMD_VIS_LOG = nullptr;
    QLineEdit* MSK_HORA_ESP = nullptr;
    QTimer* TIMER_VERIF = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* LBL_INF = nullptr;
    QLabel* LBL_NR_REGISTRO = nullptr;
    QLabel* LBL_LENDO_PRODUTO = nullptr;
    QLabel* LBL_PERC = nullptr;
    QLabel* LBL_INFO_INTEGRA_AJUSTE = nullptr;
    kit::RotuloAjustado* LBL_ERRO = nullptr;  // long texts wrap, then are cut with a tip
    QLabel* LBL_ULT_CONSD = nullptr;
    QLabel* LBL_TMP = nullptr;
    QLabel* LBL_HORA_SERVER = nullptr;
    QLabel* LBL_VERSAO = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* CMD_LIMPA_LOG = nullptr;
    QPlainTextEdit* TXT_LOG = nullptr;
    QGroupBox* PFSolicitacao = nullptr;
    QGroupBox* PFormRetransPedWms = nullptr;
    // The retransmission panel.
    QLabel* LblPedidoWms = nullptr;
    QLineEdit* TXT_PEDIDO_WMS = nullptr;
    QPushButton* CMD_PED_WMS_OK = nullptr;
    QPushButton* CMD_PED_WMS_CANCELAR = nullptr;
    // The release panel.
    QLineEdit* TXT_FILIAL_ORIGEM = nullptr;
    QLineEdit* TXT_CD = nullptr;
    QLabel* LBL_NM_FANT = nullptr;
    QLabel* LBL_INF_INT_WMS = nullptr;
    QPushButton* CmdGravar = nullptr;
    QPushButton* CmdFechar = nullptr;

protected slots:
    // The scheduler's tick.
    virtual void TIMER_VERIF_Timer();
    void CMD_IMPORT_Click();
    void CMD_VIS_LOG_Click();
    void CMD_LIMPA_LOG_Click();
    void CMD_MINIMIZAR_Click();
    // The operator's tools.
    void CmdGerarAqEndereco_Click();
    void CmdSolicitacao_Click();
    void CMD_REENVIA_PED_WMS_Click();
    void CMD_PED_WMS_OK_Click();
    void CMD_PED_WMS_CANCELAR_Click();
    void TXT_CD_LostFocus();
    void CmdGravar_Click();
    void CmdFechar_Click();
    void bandejaAtivada(QSystemTrayIcon::ActivationReason motivo);

protected:
    // The release panel as it waits for typing: both boxes enabled, no trade name, "Gr&avar" off.
    void preparaSolicitacao();
    // Whether the desktop shows notification-area icons: without one, hiding the window would
    // leave no way back, so the window then minimises normally.
    virtual bool bandejaDisponivel() const { return QSystemTrayIcon::isSystemTrayAvailable(); }
    virtual QTime horaLocal() const;

    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void montaControles();
    void montaPaineis();
    void conectaPainel();
    void dispoe();
    void defineAltura(int twips);
    void mostraSaida(Saida s, const QString& texto);
    void mostraProgresso(int valor, int maximo);
    void escondeJanela();
    void restauraJanela();
    void adicionaIconeBandeja();
    void removeIconeBandeja();

    QSystemTrayIcon* bandeja_ = nullptr;
    // The numbers the release lookup found its replenishment with; "Gr&avar" releases that one.
    qint32 filialBuscada_ = 0;
    qint32 ressuprimentoBuscado_ = 0;
    bool buscando_ = false;
    int largura_ = 0;
    int alturaSuperior_ = 0;
};
