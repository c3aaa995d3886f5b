#pragma once
#include "shared/interacao.h"
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The error dialog of the error policy. Sizes are kept in twips as the layout was drawn; the height
// is the client area: 2925 with the details hidden, 5145 with them shown. Hidden, the details box
// is out of sight altogether (it would start above the lower edge) and takes no focus.
class GLB_ERR_SIST : public QDialog {
    Q_OBJECT
public:
    static constexpr int LarguraTwips = 5955;
    static constexpr int AlturaSemDetalhes = 2925;
    static constexpr int AlturaComDetalhes = 5145;

    explicit GLB_ERR_SIST(QWidget* parent = nullptr);

    // What the error policy fills in before showing the dialog.
    void carrega(const DadosDialogoErro& dados);
    // "CANCELAR" until a button says otherwise; the close box leaves it.
    QString resposta() const { return resposta_; }
    int alturaTwips() const;

    QLabel* imgFigura;
    QPlainTextEdit* lblErro;
    QLabel* lblVersion;
    QPushButton* BTN_SQL;
    QPushButton* btnRepetir;
    QPushButton* btnCancelar;
    QPushButton* btnAbortar;
    QPushButton* btnDetalhes;
    QPushButton* btnParamConexao;
    QPlainTextEdit* txtErro;
    QTimer* Timer1;

public slots:
    void BTN_SQL_Click();
    void btnRepetir_Click();
    void btnCancelar_Click();
    void btnAbortar_Click();
    void btnDetalhes_Click();
    void btnParamConexao_Click();
    void Timer1_Timer();

    // Unloading the dialog, whichever way: the pointer goes back to the arrow.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void defineAltura(int twips);
    void defineVersao(const QString& texto);
    void responde(const QString& r);

    QString resposta_ = QStringLiteral("CANCELAR");
    QString ultimoSql_;
};

// The error picture (imgFigura's and the dialog's icon).
QPixmap FiguraErro();
