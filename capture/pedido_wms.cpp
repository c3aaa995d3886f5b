/*
 * Converts between the ERP's 32-bit order numbers and the WMS's text. It pads numbers to the run's
 * mask, builds the optional lower bound on order numbers, and checks what the WMS returns before
 * it enters an ERP statement.
 */
#include "capture/pedido_wms.h"
#include "platform/db/erro_banco.h"
#include "shared/conexao_banco.h"
#include "shared/numeros.h"
#include "shared/painel_principal.h"
#include <cmath>
#include <limits>

QString PedidoWms(qint32 n) {
    // Widening to 64 bits before qAbs keeps the lowest qint32 from overflowing. The sign goes in
    // front of the padding, so -42 with a five-character mask gives "-00042".
    const QString digitos = QString::number(qAbs(qint64(n)));
    const QString preenchido = digitos.rightJustified(Painel().MascaraPedidoWms.size(), QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + preenchido : preenchido;
}

QString LimitePedidos(const QString& coluna) {
    const QString texto = LeOutrosParametros(QStringLiteral("Integrar Pedido Maior que"));
    if (!EhNumerico(texto)) return {};
    const double limite = ValorNumerico(texto);
    if (!(limite > 0)) return {};
    return coluna + QStringLiteral(" >= ") + NumeroSql(limite);
}

qint32 NumeroWms(const QVariant& valor) {
    if (valor.isNull()) return 0;
    double n = 0;
    switch (valor.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: n = ValorCampo(valor); break;
    default: {
        const QString texto = valor.toString().trimmed();
        if (texto.isEmpty()) return 0;
        if (!EhNumerico(texto)) throw db::ErroBanco(13, QStringLiteral("Vortelo"), QStringLiteral("Type mismatch"));
        n = ValorNumerico(texto);
    }
    }
    if (n != std::floor(n)) throw db::ErroBanco(13, QStringLiteral("Vortelo"), QStringLiteral("Type mismatch"));
    return Inteiro32Campo(n);
}
