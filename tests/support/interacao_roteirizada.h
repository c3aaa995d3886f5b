/*
 * Registers itself through defineInteracao on construction and passes nullptr on destruction. Each
 * dialog call appends a Pedido to pedidos, then pops the front of the matching answer queue, or
 * gives a fixed answer when that queue is empty. quantos and ultimo query the log afterwards.
 */
#pragma once
#include "shared/interacao.h"
#include <QStringList>
#include <deque>
#include <functional>

// A seam that answers from a script and records what was asked, for tests.
class InteracaoRoteirizada : public Interacao {
public:
    struct Pedido {
        enum Tipo { Erro, Mensagem, Pergunta, Arquivo, Encerramento, Menu } tipo;
        QString titulo{}, texto{};
        IconeMensagem icone = IconeMensagem::Informacao;
        // Filled only for Erro requests, with the whole dialog data as received.
        DadosDialogoErro erro{};
        bool padraoNao = false;
        int codigo = 0;
        QStringList entradas{};  // of a pop-up menu
    };

    InteracaoRoteirizada() { defineInteracao(this); }
    ~InteracaoRoteirizada() override { defineInteracao(nullptr); }

    // Answers in order; when the script runs out, errors get "CANCELAR", questions the default button.
    std::deque<QString> respostasErro;
    std::deque<int> respostasPergunta;
    std::deque<QString> respostasArquivo;
    // Index of the menu entry chosen (-1 dismisses the menu); when the script runs out, dismissed.
    std::deque<int> respostasMenu;
    // Called while the error dialog would be open (to test what happens meanwhile).
    std::function<void()> duranteErro;

    std::vector<Pedido> pedidos;
    Ponteiro ponteiro = Ponteiro::Normal;
    bool emDialogo = false;

    // Counts over the whole log; ultimo returns a pointer into pedidos, which a later push_back
    // can invalidate.
    int quantos(Pedido::Tipo t) const {
        int n = 0;
        for (const auto& p : pedidos) n += p.tipo == t;
        return n;
    }
    const Pedido* ultimo(Pedido::Tipo t) const {
        for (auto it = pedidos.rbegin(); it != pedidos.rend(); ++it)
            if (it->tipo == t) return &*it;
        return nullptr;
    }

    QString mostraErro(const DadosDialogoErro& d) override {
        // Logged before the callback, so duranteErro already sees this request in pedidos; the
        // icon is always Critico here.
        pedidos.push_back({Pedido::Erro, d.titulo, d.detalhe, IconeMensagem::Critico, d});
        // emDialogo is true only while duranteErro runs, and ocupada reports exactly that.
        emDialogo = true;
        if (duranteErro) duranteErro();
        emDialogo = false;
        if (respostasErro.empty()) return QStringLiteral("CANCELAR");
        QString r = respostasErro.front();
        respostasErro.pop_front();
        return r;
    }
    void mensagem(IconeMensagem icone, const QString& titulo, const QString& texto) override {
        pedidos.push_back({Pedido::Mensagem, titulo, texto, icone});
    }
    int pergunta(const QString& titulo, const QString& texto, bool padraoNao) override {
        Pedido p{Pedido::Pergunta, titulo, texto};
        p.padraoNao = padraoNao;
        pedidos.push_back(p);
        // With the script empty: 7 when the default button is no, otherwise 6.
        if (respostasPergunta.empty()) return padraoNao ? 7 : 6;
        int r = respostasPergunta.front();
        respostasPergunta.pop_front();
        return r;
    }
    QString escolheArquivo(const QString& titulo, const QString& filtro, bool) override {
        pedidos.push_back({Pedido::Arquivo, titulo, filtro});
        // With the script empty, an empty path is returned.
        if (respostasArquivo.empty()) return {};
        QString r = respostasArquivo.front();
        respostasArquivo.pop_front();
        return r;
    }
    int mostraMenu(const QStringList& entradas) override {
        Pedido p{Pedido::Menu};
        p.entradas = entradas;
        pedidos.push_back(p);
        if (respostasMenu.empty()) return -1;
        int r = respostasMenu.front();
        respostasMenu.pop_front();
        return r;
    }
    void definePonteiro(Ponteiro p) override { ponteiro = p; }
    [[noreturn]] void encerraPrograma(int codigo) override {
        Pedido p{Pedido::Encerramento};
        p.codigo = codigo;
        pedidos.push_back(p);
        // Logged before throwing, so a test that catches ProgramaEncerrado can still read the code
        // in pedidos.
        throw ProgramaEncerrado(codigo);
    }
    bool ocupada() const override { return emDialogo; }
};
