#pragma once
#include "screens/ui/tela_conferencia.h"

class ListaSelecao;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// For one branch, each product's ERP stock beside its WMS stock, divergent rows tinted, the last
// segregation or adjustment beside them; filters by lines, one product (typed, searched or imported
// from a file), negative stock or divergence; marks and the grid's corrective actions.
class EST_ESTOQUE : public TelaConferencia {
    Q_OBJECT
public:
    static const DescricaoTela Descricao;

    explicit EST_ESTOQUE(QWidget* pai = nullptr);

    // Append mode (an import's line): rows added below the listed ones, PB left to the caller.
    void Pesquisar(bool FlagCarregaCarregaArquivo = false);
    // 0 nothing, 1 inbound order for the marked rows, 2 stock requests for the divergent rows,
    // 3 undo of the current row's last adjustment from the WMS.
    void ExecutaOpcaoMenuEstoque(qint16 Comando);
    // The grid's menu for the current row, as a right click opens it.
    void abreMenu();
    // Toggles the current row's mark, as a double-click or the space bar do.
    void marcaLinha();
    void importaArquivo();

    ListaSelecao* LST_FILIAL;
    QCheckBox* CHK_TODAS_SECOES;
    ListaSelecao* LST_SECOES;
    QCheckBox* ChkSomenteProdutosComDivergencia;
    QCheckBox* ChkProdutoEstoqueNegativo;
    QCheckBox* ChkInfProduto;
    QGroupBox* Frame2;
    QLineEdit* TXT_CD_PROD;
    QPushButton* CMD_PESQ;
    QLabel* LBL_DS_PROD;
    QLineEdit* Txt_Arq_Ent;
    QPushButton* CMD_PESQ_ARQ;
    QPushButton* CMD_IMP_ARQ_ENT;
    QPushButton* CmdLayout;
    GradeFlex* MSHFlexProdEstoque;
    QLabel* Shape3;
    QLabel* Label9;
    QLabel* LBL_QT_TOT;

protected:
    void pesquisa() override;
    void limpaTela() override;
    void passosCarga() override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    // The search itself; a failure no step handles is thrown to the caller.
    void buscaEstoque(bool anexa);
    void aoEntrarProduto(Qt::FocusReason motivo);
    // codigoDoProduto: the box holds a product code (the product search's), not a typed text.
    void aoSairProduto(bool codigoDoProduto = false);
    void CMD_PESQ_Click();
    void CMD_PESQ_ARQ_Click();
    void CmdLayout_Click();
    void exclusivas(QCheckBox* marcada, QCheckBox* outra);
    qint32 filialMarcada() const;  // 0 without one
    bool linhaDeDados(int r) const;

    QString textoAnotado_;
    bool temAnotado_ = false;
    bool buscandoProduto_ = false;
    bool paradaPorFalha_ = false;  // the last fill stopped at a failed read
};
