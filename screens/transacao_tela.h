#pragma once

// A screen action's transaction on the ERP, the WMS or both, with its open flags: begun as
// asked, committed ERP first, and rolled back only on the side the server still holds open.
class TransacaoTela {
public:
    TransacaoTela(bool erp, bool wms) : erp_(erp), wms_(wms) {}
    ~TransacaoTela() { desfaz(); }
    TransacaoTela(const TransacaoTela&) = delete;
    TransacaoTela& operator=(const TransacaoTela&) = delete;

    // The WMS first, then the ERP (the order the retransmission opens them in).
    void inicia();
    // The ERP first: each side's flag is cleared as soon as it has committed, so a failure of the
    // second commit leaves only that side to roll back.
    void confirmaErpPrimeiro();
    // Never throws. A lost link took its transaction with it; a roll back that fails closes that
    // connection, so that the server drops what it held and nothing later runs inside it.
    void desfaz();

private:
    bool erp_, wms_;
    bool abertaErp_ = false, abertaWms_ = false;
};
