#include "platform/os/ini.h"
#include "platform/os/sistema.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace os {

namespace {

QString decodifica(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8);
    QString texto = utf8(bytes);
    if (!utf8.hasError()) return texto;
    // Files saved by Windows editors are often ANSI.
    return QString::fromLatin1(bytes);
}

QString cabeNoBuffer(QString texto, int tamanhoBuffer) {
    const int maximo = tamanhoBuffer - 1;
    if (maximo <= 0) return {};
    if (texto.size() > maximo) {
        texto.truncate(maximo);
        // Never leave half of a surrogate pair behind.
        if (texto.back().isHighSurrogate()) texto.chop(1);
    }
    return texto;
}

QString semAspas(const QString& valor) {
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') && valor.back() == valor.front())
        return valor.mid(1, valor.size() - 2);
    return valor;
}

}  // namespace

QString localizaArquivoIni(const QString& arquivo) {
    QString caminho = arquivo.trimmed();
    if (caminho.isEmpty()) return {};
    caminho.replace(u'\\', u'/');
    if (QFileInfo(caminho).isRelative()) caminho = QDir(diretorioWindows()).filePath(caminho);
    const QFileInfo info(caminho);
    if (info.isFile()) return info.filePath();
    // Windows file names do not depend on case: "Vortelo.INI" is "Vortelo.ini".
    const QDir pasta = info.dir();
    if (!pasta.exists()) return {};
    const QStringList nomes = pasta.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nome : nomes)
        if (nome.compare(info.fileName(), Qt::CaseInsensitive) == 0) return pasta.filePath(nome);
    return {};
}

QString leValorIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao,
                   int tamanhoBuffer) {
    const QString padraoCortado = cabeNoBuffer(padrao, tamanhoBuffer);
    const QString caminho = localizaArquivoIni(arquivo);
    if (caminho.isEmpty()) return padraoCortado;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return padraoCortado;
    const QString texto = decodifica(f.readAll());

    const QString secaoProcurada = secao.trimmed();
    const QString chaveProcurada = chave.trimmed();
    if (chaveProcurada.isEmpty()) return padraoCortado;

    bool naSecao = false;
    for (QStringView linha : QStringView(texto).split(u'\n')) {
        linha = linha.trimmed();  // also drops the CR of CR LF
        if (linha.isEmpty() || linha.front() == u';' || linha.front() == u'#') continue;
        if (linha.front() == u'[') {
            const qsizetype fim = linha.indexOf(u']');
            if (fim < 0) continue;  // a broken header is neither a section nor a key
            // Only the first section of the name counts: a later one with the same name is not read.
            if (naSecao) break;
            naSecao = linha.mid(1, fim - 1).trimmed().compare(secaoProcurada, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!naSecao) continue;
        const qsizetype igual = linha.indexOf(u'=');
        if (igual < 0) continue;
        if (linha.left(igual).trimmed().compare(chaveProcurada, Qt::CaseInsensitive) != 0) continue;
        return cabeNoBuffer(semAspas(linha.mid(igual + 1).trimmed().toString()), tamanhoBuffer);
    }
    return padraoCortado;
}

}  // namespace os
