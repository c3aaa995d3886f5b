/*
 * Opens one of two search dialogs from a "NAME:TEXT" request after connecting to both databases,
 * and tells the caller whether the name was one it handles.
 */
#include "screens/ui/dialogos_busca.h"
#include "screens/busca_produto.h"
#include "screens/ui/cons_ref_prod.h"
#include "screens/ui/glb_consulta.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include <QLineEdit>
#include <QTimer>
#include <memory>

bool AbreDialogoBusca(const QString& pedido, QWidget* pai) {
    // section splits at the first colon only: "GLB_CONSULTA:12:A" gives the name GLB_CONSULTA and
    // the text "12:A".
    const QString nome = pedido.section(u':', 0, 0);
    const QString texto = pedido.section(u':', 1);
    if (nome != QLatin1String("GLB_CONSULTA") && nome != QLatin1String("CONS_REF_PROD")) return false;
    // The stock screen that opens them has both connections open; opened alone, they open them as it does.
    if (!ConectaErp() || !ConectaWms()) return true;
    if (nome == QLatin1String("GLB_CONSULTA")) {
        std::unique_ptr<GLB_CONSULTA> d(NovaConsultaProdutos(pai));
        GLB_CONSULTA* consulta = d.get();
        // Deferred until exec has started the dialog's event loop, so the text is set and searched
        // with the window already open.
        QTimer::singleShot(0, consulta, [consulta, texto] {
            consulta->txt_Procura->setText(texto);
            consulta->pesquisa();
        });
        d->exec();
        return true;
    }
    if (nome == QLatin1String("CONS_REF_PROD")) {
        // Cleared before the chooser opens, so an empty Retorno1 afterwards means nothing was
        // chosen.
        G().Retorno1 = QString();
        auto d = std::make_unique<CONS_REF_PROD>(pai);
        d->IniciaReferencia(BuscaProdutoPorCodigo(texto));
        d->exec();
        return true;
    }
    return false;
}
