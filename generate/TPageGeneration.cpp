#include "TPageGeneration.h"

#include "TCodePage.h"
#include "THtmlFileMaker.h"
#include "THtmlTemplate.h"
#include "TImageFileMaker.h"
#include "TInputData.h"

QByteArray TGeneratedPage::Bytes() const {
    return TCodePage::EncodeUtf8(Utf8, CodePage);
}

TGeneratedPage GeneratePage(const THtmlTemplate& htmlTemplate, const TInputDataMap& values,
                            const QString& folder) {
    // Every value is converted before the template is expanded, and the page exists before
    // any picture is written.
    const TOutputDataMap outputs = values.CreateOutputDataMap();
    TGeneratedPage page;
    page.Utf8 = THtmlFileMaker(outputs).MakeUtf8(htmlTemplate.Html);
    page.Pictures = TImageFileMaker::MakeImageFiles(outputs, folder);
    page.CodePage = CharCodeToCodePage(htmlTemplate.GetCharCode());
    return page;
}
