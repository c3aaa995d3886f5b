#pragma once
#include "screens/ui/tela_conferencia.h"

class QLineEdit;
class QRadioButton;

// What the WMS received for one WMS order or one inbound invoice, the WMS stock of a received
// product, and the posting of a received lot into the WMS stock at the reserved location.
class ESTOQUE_NOTA_ENTRADA : public TelaConferencia {
    Q_OBJECT
public:
    static constexpr DescricaoTela Descricao{"ESTOQUE_NOTA_ENTRADA", "Vortelo - Verificacao de integracao nota fiscal de entrada",
                                             "MSHFlexProdNotaFiscal", true, true, false, false};
    explicit ESTOQUE_NOTA_ENTRADA(QWidget* pai = nullptr);

    // Fills the stock grid with the WMS stock lines of the product.
    void PesquisaEstoque(const QString& CdProd);

    QRadioButton* OptPedido = nullptr;
    QRadioButton* OptNotaFiscal = nullptr;
    QLineEdit* TXT_NR_DOCUMENTO = nullptr;
    QLineEdit* TXT_CD_PROD = nullptr;
    QLabel* LBL_DS_PROD = nullptr;
    GradeFlex* MSHFlexProdNotaFiscal = nullptr;
    GradeFlex* MSHFlexGridProd = nullptr;
    // The WMS depot branch, read at the start of every search.
    qint32 FilialDeposito = 0;

    // The entry chosen in the received-items grid's pop-up menu (0: dismissed).
    void ExecutaOpcaoMenuNota(int Comando);

protected:
    void pesquisa() override;
    void limpaTela() override;
    void passosCarga() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void mostraEstoqueDaLinha();
    void menuDaGrade(Qt::MouseButton botao);
};
