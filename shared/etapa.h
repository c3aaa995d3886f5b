#pragma once
#include <QString>
#include <functional>
#include <memory>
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
    // back that fails) is not caught: it reaches the run. A unit of work the body gives up (below)
    // is rolled back without a log entry and gives false too. The status is cleared at every end.
    bool executa(const std::function<bool()>& corpo);

    // Ends the unit of work when a write returned False: rolled back, no log entry, the queues
    // intact. Returns only when `ok`.
    void exige(bool ok);
    // The same when the last check (ExecutaConsulta, BuscaValorCampo) failed: a failed check is no
    // answer, and taking it as "not found" would drop or double work.
    void exigeConsulta();

    // Status outputs.
    void inicio(const QString& frase);                     // what the step looks up
    void processando(const QString& frase, int total);     // what it does, with the row count
    void registro(int posicao);                            // "Processando registro.: i de n", yield
    void avanca();                                         // progress + 1, percentage, yield
    void item(const QString& texto);                       // LBL_LENDO_PRODUTO
    void fim();                                            // everything cleared (executa does it)
    int total() const { return total_; }

    // Transactions through ControlaTransacao; the frame remembers them for its error handler.
    Transacao& transacao(bool erp, bool wms);
    void inicia(Transacao& t);
    // Each side's flag is cleared as soon as that side has committed, so a failure of the second
    // commit rolls back only what is still open.
    void confirma(Transacao& t);   // ERP first, then WMS
    void confirmaWmsPrimeiro(Transacao& t);
    void desfaz(Transacao& t);
    // A savepoint on the ERP side of `t`: what a unit inside the transaction wrote before it gave
    // up comes out, what the units before it wrote stays for the commit.
    void marcaPonto(Transacao& t, const QString& nome);
    void voltaAoPonto(Transacao& t, const QString& nome);
    void liberaPonto(Transacao& t, const QString& nome);
    // A WMS procedure in a WMS-only transaction of its own (the take-over calls of the sendings).
    void procedimentoWms(const QString& sql);

private:
    struct Desistencia {};
    void desfazAbertas();
    void confirmaLado(Transacao& t, bool erp);

    QString tag_;
    int total_ = 0;
    bool usouItem_ = false;
    std::vector<std::unique_ptr<Transacao>> transacoes_;
    Transacao* soWms_ = nullptr;
};
