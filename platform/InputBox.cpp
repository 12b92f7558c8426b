#include "platform/InputBox.h"

#include "platform/AppInfo.h"
#include "platform/Cp1252.h"
#include "text/Captions.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace tiraluk {

namespace {

// QLineEdit runs every typed key and every paste through the validator and
// undoes an edit it calls Invalid, so a refused character never shows up.
// Control characters are refused too: a name holding a tab or a line break
// would only show as garbage later.
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        // toUcs4() turns a lone surrogate into U+FFFD, which is refused too.
        for (const char32_t cp : input.toUcs4()) {
            const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
            if (control || !Cp1252CanHold(cp))
                return Invalid;
        }
        return Acceptable;
    }
};

class InputDialog : public QDialog {
public:
    InputDialog(const QString& caption, const QString& prompt, const QString& defaultText, int maxLength,
                QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("tiralukInputBox"));
        setWindowTitle(caption);
        setModal(true);

        auto* label = new QLabel(prompt, this);
        label->setObjectName(QStringLiteral("inputPrompt"));
        label->setTextFormat(Qt::PlainText);

        edit_ = new QLineEdit(this);
        edit_->setObjectName(QStringLiteral("inputEdit"));
        edit_->setValidator(new Cp1252Validator(edit_));
        edit_->setMaxLength(std::max(0, maxLength));
        edit_->setText(defaultText);
        edit_->selectAll();
        edit_->setMinimumWidth(edit_->fontMetrics().averageCharWidth() * 45);
        label->setBuddy(edit_);

        auto* ok = new QPushButton(QCoreApplication::translate("Box", OkButton), this);
        ok->setObjectName(QStringLiteral("okButton"));
        ok->setDefault(true);
        auto* cancel = new QPushButton(QCoreApplication::translate("Box", CancelButton), this);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        for (QPushButton* button : {ok, cancel})
            button->setMinimumWidth(std::max(button->sizeHint().width(), MinButtonWidth));
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);

        auto* main = new QVBoxLayout(this);
        main->setSizeConstraint(QLayout::SetFixedSize);
        main->addWidget(label);
        main->addWidget(edit_);
        main->addSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this));
        main->addLayout(buttons);

        edit_->setFocus();
        adjustSize();
        KeepCentred(this);
    }

    QString text() const { return edit_->text(); }

private:
    QLineEdit* edit_;
};

}  // namespace

QDialog* OpenInputBox(const QString& caption, const QString& prompt, const QString& defaultText, int maxLength,
                      QWidget* parent, std::function<void(const QString&)> done)
{
    auto* dialog = new InputDialog(caption, prompt, defaultText, maxLength, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, defaultText, done = std::move(done)](int result) {
        done(result == QDialog::Accepted ? dialog->text() : defaultText);
    });
    dialog->show();
    return dialog;
}

}  // namespace tiraluk
