#include "THtmlTemplate.h"

#include <QStringDecoder>

std::unique_ptr<THtmlTemplate> THtmlTemplate::FromUtf8(const QString& name, int32_t charCode,
                                                       QByteArray html) {
    auto made = std::make_unique<THtmlTemplate>(name, charCode, QString());
    made->Html = std::move(html);
    return made;
}

QString THtmlTemplate::HtmlText() const {
    // A leading U+FEFF is part of the text here, as it was when the text was given.
    return QStringDecoder(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
        .decode(Html);
}

uint16_t CharCodeToCodePage(int32_t charCode) {
    switch (charCode) {
        case THtmlTemplate::CharCodeUtf8:
            return 65001;
        case THtmlTemplate::CharCodeShiftJis:
            return 932;
        case THtmlTemplate::CharCodeEucJp:
            return 20932;
        default:
            return 65535;
    }
}
