#pragma once
#include <QString>
#include <functional>
#include <vector>

// The frame every consolidation step follows: the status outputs, the row loop, the transactions
// with their open flags and the error handler that rolls back what is open and logs the step's tag.
// A step writes only its particulars on top of it.
class Etapa {
public:
    // One transaction of the step, on the ERP, the WMS or both; `aberta` is its open flag.
    struct Transacao {
        bool erp = false;
        bool wms = false;
        bool abertaErp = false;
        bool abertaWms = false;
        bool aberta() const { return abertaErp || abertaWms; }
    };

    explicit Etapa(QString tag) : tag_(std::move(tag)) {}
    const QString& tag() const { return tag_; }

    // Runs the step's body under the error handler. An error of the body rolls back every open
    // transaction, is logged with the tag and gives false; an error of the handler itself (a roll
    // back that fails) is not caught: it reaches the run.
    bool executa(const std::function<bool()>& corpo);

    // Status outputs.
    void inicio(const QString& frase);                     // what the step looks up
    void processando(const QString& frase, int total);     // what it does, with the row count
    void registro(int posicao);                            // "Processando registro.: i de n", yield
    void avanca();                                         // progress + 1, percentage, yield
    void fim();                                            // everything cleared
    void item(const QString& texto);                       // LBL_LENDO_PRODUTO
    int total() const { return total_; }

    // Transactions through ControlaTransacao; the frame remembers them for its error handler.
    Transacao& transacao(bool erp, bool wms);
    void inicia(Transacao& t);
    void confirma(Transacao& t);   // ERP first, then WMS
    void confirmaWmsPrimeiro(Transacao& t);
    void desfaz(Transacao& t);

private:
    QString tag_;
    int total_ = 0;
    bool usouItem_ = false;
    std::vector<std::unique_ptr<Transacao>> transacoes_;
};
