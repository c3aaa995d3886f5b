#pragma once
#include "screens/ressuprimento_integrado.h"
#include "screens/ui/tela_conferencia.h"

class QGroupBox;
class QLineEdit;

// The replenishment checkout check: one WMS order from its ERP transfer to its separated items,
// their capture into the ERP, its volumes and a volume's history; "Forçar integração" queues the
// order for capture again, "Refazer integração" undoes the transfer's conference.
class ESTOQUE_RESSUPRIMENTO_INTEGRADO : public TelaConferencia {
    Q_OBJECT
public:
    static const DescricaoTela Descricao;
    explicit ESTOQUE_RESSUPRIMENTO_INTEGRADO(QWidget* pai = nullptr);

    // The demo's picture: the order typed and searched, the first volume's history shown.
    void demonstra(const QString& texto);

    const PedidoPesquisado& pesquisado() const { return pesquisado_; }

    QLineEdit* TXT_NR_DOCUMENTO;
    QLineEdit* TXT_RESSUPRIMENTO;
    QLabel* LBL_INFO_RES;
    QLabel* LBL_INFO;
    QLabel* LBL_QT_TOT;
    QLabel* LBL_QT_RES;
    GradeFlex* MSHFlexGridProd;
    GradeFlex* MSHFlexGridVolumes;
    GradeFlex* MSHFlexGridHistoricoVolumes;
    QPushButton* CmdForcarIntegracao;
    QPushButton* CmdRefazerIntegracao;
    QGroupBox* Frame2;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    // Members 0, 1, 2, 6, 7 and 8 (the others are null).
    QLabel* Label1[9] = {};

protected:
    void pesquisa() override;
    void limpaTela() override;
    void passosCarga() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void listaItensSeparados(db::Recordset& rs, qint32 status, bool semAcoes);
    void listaItensEmSeparacao(db::Recordset& rs);
    void listaVolumes(qint32 pedido);
    void centraMarca(int linha);
    void MSHFlexGridVolumes_Click();
    void CmdForcarIntegracao_Click();
    void CmdRefazerIntegracao_Click();

    PedidoPesquisado pesquisado_;
    double totalSeparado_ = 0, totalIntegrado_ = 0;
};
