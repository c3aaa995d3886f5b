#pragma once
#include "screens/ui/tela_conferencia.h"

class QComboBox;
class QLineEdit;

// The replenishment orders whose items differ between the ERP and the WMS, ticked for sending
// again: "Retransmitir Pedidos" takes the ticked ones out of the WMS and queues them in the ERP.
class ESTOQUE_DIVERGENCIA_RESSUPRIMENTO : public TelaConferencia {
    Q_OBJECT
public:
    static constexpr DescricaoTela Descricao{"ESTOQUE_DIVERGENCIA_RESSUPRIMENTO",
                                             "Vortelo - Verificação de Pedidos de Ressuprimento Divergentes Ambrel x Wms",
                                             "MSHFlexGridProd", false, false, false, false};
    explicit ESTOQUE_DIVERGENCIA_RESSUPRIMENTO(QWidget* pai = nullptr);

    QLabel* LBL_INFO = nullptr;
    QComboBox* CboTipoPesq = nullptr;
    QLineEdit* TXT_RESSUPRIMENTO = nullptr;
    QLineEdit* TXT_NR_DOCUMENTO = nullptr;
    QLineEdit* Msk_DataInicial = nullptr;
    QLineEdit* Msk_DataFinal = nullptr;
    QPushButton* CmdRetransmitirPedidos = nullptr;
    GradeFlex* MSHFlexGridProd = nullptr;
    QLabel* LBL_INFO_RES = nullptr;

    // The date boxes' text as the mask shows it ("  /  /    " when empty).
    static QString TextoMascara(const QLineEdit* caixa);

protected:
    void pesquisa() override;
    void limpaTela() override;
    void passosCarga() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void CboTipoPesq_Click();
    void MSHFlexGridProd_Click();
    void CmdRetransmitirPedidos_Click();
    void procuraRessuprimento(bool peloPedidoWms);
    bool validaPesquisa();
};
