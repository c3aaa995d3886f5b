#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <optional>

// Sets or clears one environment variable and puts it back as it was.
class VariavelAmbiente {
public:
    VariavelAmbiente(const char* nome, std::optional<QByteArray> valor) : nome_(nome) {
        if (qEnvironmentVariableIsSet(nome)) antes_ = qgetenv(nome);
        if (valor) qputenv(nome, *valor);
        else qunsetenv(nome);
    }
    ~VariavelAmbiente() {
        if (antes_) qputenv(nome_, *antes_);
        else qunsetenv(nome_);
    }
    VariavelAmbiente(const VariavelAmbiente&) = delete;
    VariavelAmbiente& operator=(const VariavelAmbiente&) = delete;

private:
    const char* nome_;
    std::optional<QByteArray> antes_;
};
