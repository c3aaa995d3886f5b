#include "shared/etapa.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/painel_principal.h"
#include "shared/rotinas_sql.h"
#include "shared/transacao_log.h"

bool Etapa::executa(const std::function<bool()>& corpo) {
    // An entry names the step's own statements, never one left by whatever ran before it.
    G().UltimoSQL.clear();
    bool resultado = false;
    try {
        resultado = corpo();
    } catch (const Desistencia&) {
        desfazAbertas();
    } catch (const db::ErroBanco& e) {
        const QString ultimaSql = G().UltimoSQL;
        desfazAbertas();
        RegistraErroEtapa(tag_, QString::number(e.numero()) + QStringLiteral(" - ") + e.descricao(), ultimaSql);
        return false;
    }
    fim();
    return resultado;
}

void Etapa::exige(bool ok) {
    if (!ok) throw Desistencia{};
}

void Etapa::exigeConsulta() { exige(!G().UltimaConsultaFalhou); }

void Etapa::desfazAbertas() {
    for (auto& t : transacoes_)
        if (t->aberta()) desfaz(*t);
}

void Etapa::inicio(const QString& frase) {
    auto& p = Painel();
    p.defineTexto(Saida::LBL_INF, frase);
    p.defineTexto(Saida::LBL_NR_REGISTRO, QString());
    p.defineProgresso(0, p.progressoMaximo());
}

void Etapa::processando(const QString& frase, int total) {
    total_ = total;
    auto& p = Painel();
    p.defineProgresso(0, total);
    p.defineTexto(Saida::LBL_INF, frase);
    p.defineTexto(Saida::LBL_NR_REGISTRO, QString());
}

void Etapa::registro(int posicao) {
    Painel().defineTexto(Saida::LBL_NR_REGISTRO, QStringLiteral("Processando registro.: %1 de %2").arg(posicao).arg(total_));
    CedeVez();
}

void Etapa::avanca() {
    auto& p = Painel();
    const int valor = p.progressoValor() + 1;
    p.defineProgresso(valor, p.progressoMaximo());
    const int maximo = p.progressoMaximo();
    p.defineTexto(Saida::LBL_PERC, QString::number(maximo > 0 ? int(double(valor) / maximo * 100) : 0) + QStringLiteral(" %"));
    CedeVez();
}

void Etapa::item(const QString& texto) {
    usouItem_ = true;
    Painel().defineTexto(Saida::LBL_LENDO_PRODUTO, texto);
}

void Etapa::fim() {
    auto& p = Painel();
    p.defineProgresso(0, p.progressoMaximo());
    p.defineTexto(Saida::LBL_PERC, QString());
    p.defineTexto(Saida::LBL_INF, QString());
    p.defineTexto(Saida::LBL_NR_REGISTRO, QString());
    if (usouItem_) p.defineTexto(Saida::LBL_LENDO_PRODUTO, QString());
}

Etapa::Transacao& Etapa::transacao(bool erp, bool wms) {
    transacoes_.push_back(std::make_unique<Transacao>(Transacao{erp, wms}));
    return *transacoes_.back();
}

void Etapa::inicia(Transacao& t) {
    // One connection at a time, so that a WMS begin that fails still leaves the ERP one marked
    // open for the error handler to roll back.
    if (t.erp) t.abertaErp = ControlaTransacao(Iniciar, true, false);
    if (t.wms) t.abertaWms = ControlaTransacao(Iniciar, false, true);
}

void Etapa::confirmaLado(Transacao& t, bool erp) {
    bool& aberta = erp ? t.abertaErp : t.abertaWms;
    if (!(erp ? t.erp : t.wms)) return;
    ControlaTransacao(Confirmar, erp, !erp);
    aberta = false;
}

void Etapa::confirma(Transacao& t) {
    confirmaLado(t, true);
    confirmaLado(t, false);
}

void Etapa::confirmaWmsPrimeiro(Transacao& t) {
    // The WMS side first: if the process dies between the two commits, the ERP queue still holds
    // the rows and the WMS's existence check makes sending them again harmless.
    confirmaLado(t, false);
    confirmaLado(t, true);
}

void Etapa::marcaPonto(Transacao& t, const QString& nome) {
    if (t.abertaErp) G().ConexaoERP().marcaPonto(nome);
}

void Etapa::voltaAoPonto(Transacao& t, const QString& nome) {
    if (t.abertaErp) G().ConexaoERP().voltaAoPonto(nome);
}

void Etapa::liberaPonto(Transacao& t, const QString& nome) {
    if (t.abertaErp) G().ConexaoERP().liberaPonto(nome);
}

void Etapa::procedimentoWms(const QString& sql) {
    if (!soWms_) soWms_ = &transacao(false, true);
    inicia(*soWms_);
    ExecutaComando(sql, BancoWms);
    confirma(*soWms_);
}

void Etapa::desfaz(Transacao& t) {
    // Only what the server still holds open: a lost link took its transaction with it, and a
    // side that already committed has nothing to undo.
    const bool erp = t.abertaErp && G().ConexaoERP().emTransacao();
    const bool wms = t.abertaWms && G().ConexaoWMS().emTransacao();
    t.abertaErp = t.abertaWms = false;
    ControlaTransacao(Desfazer, erp, wms);
}
