#include "platform/MessageBoxes.h"

#include "platform/AppInfo.h"
#include "text/Captions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tiraluk {

namespace {

QStyle::StandardPixmap iconOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QStyle::SP_MessageBoxWarning;
    case MsgKind::Error: return QStyle::SP_MessageBoxCritical;
    case MsgKind::Information: return QStyle::SP_MessageBoxInformation;
    case MsgKind::Confirmation: return QStyle::SP_MessageBoxQuestion;
    }
    return QStyle::SP_MessageBoxInformation;
}

// QLabel's own word wrap picks its width from the font (about 80 average
// characters) and lets a long word overflow. This label lays the text out
// itself at a fixed wrap width, breaking inside a word only when the word
// alone is wider, and takes the size of the result.
class WrappedText : public QLabel {
public:
    WrappedText(const QString& text, int wrapWidth, QWidget* parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("messageText"));
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setText(text);

        QString shown = text;
        shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
        layout_.setFont(font());
        layout_.setText(shown);
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_.setTextOption(option);

        qreal height = 0;
        qreal width = 0;
        layout_.beginLayout();
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
            line.setLineWidth(wrapWidth);
            line.setPosition(QPointF(0, height));
            height += line.height();
            width = std::max(width, line.naturalTextWidth());
        }
        layout_.endLayout();
        setFixedSize(std::min(wrapWidth, static_cast<int>(std::ceil(width))), static_cast<int>(std::ceil(height)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        layout_.draw(&painter, QPointF(0, 0));
    }

private:
    QTextLayout layout_;
};

// The letter after the '&' of a caption, upper case; none without one.
QChar accessLetter(const QString& caption)
{
    const qsizetype amp = caption.indexOf(u'&');
    return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1).toUpper() : QChar();
}

class MessageDialog : public QDialog {
public:
    MessageDialog(MsgKind kind, const QString& caption, const QString& text, bool yesNo, QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("tiralukMessageBox"));
        setWindowTitle(caption.isEmpty() ? MsgCaption(kind) : caption);
        setModal(true);

        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("messageIcon"));
        const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(iconOf(kind), nullptr, this).pixmap(iconSize, iconSize));
        icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

        auto* label = new WrappedText(text, std::max(1, PrimaryScreenSize().width() / 2), this);

        auto* body = new QHBoxLayout;
        body->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this) * 2);
        body->addWidget(icon, 0, Qt::AlignTop);
        body->addWidget(label, 0, Qt::AlignVCenter);
        body->addStretch();

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        if (yesNo) {
            yes_ = addButton(buttons, QCoreApplication::translate("Box", YesButton), QStringLiteral("yesButton"));
            no_ = addButton(buttons, QCoreApplication::translate("Box", NoButton), QStringLiteral("noButton"));
            yes_->setDefault(true);
            yes_->setFocus();
            connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
            connect(no_, &QPushButton::clicked, this, &QDialog::reject);
        } else {
            auto* ok = addButton(buttons, QCoreApplication::translate("Box", OkButton), QStringLiteral("okButton"));
            ok->setDefault(true);
            ok->setFocus();
            connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        }
        buttons->addStretch();

        auto* main = new QVBoxLayout(this);
        main->setSizeConstraint(QLayout::SetFixedSize);
        main->addLayout(body);
        main->addSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this));
        main->addLayout(buttons);

        adjustSize();
        KeepCentred(this);
    }

protected:
    // A question answers to its buttons' access letters alone too (J for
    // Yes and N for No in German, Y and N in English), with or without
    // Shift: players who know message boxes answer them with a single key.
    // Alt with the letter reaches the buttons through their mnemonics; any
    // other letter does nothing.
    void keyPressEvent(QKeyEvent* event) override
    {
        const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (yes_ && no_ && held == Qt::NoModifier) {
            if (event->key() == accessLetter(yes_->text()).unicode()) {
                yes_->animateClick();
                return;
            }
            if (event->key() == accessLetter(no_->text()).unicode()) {
                no_->animateClick();
                return;
            }
        }
        QDialog::keyPressEvent(event);
    }

private:
    QPushButton* addButton(QHBoxLayout* row, const QString& text, const QString& name)
    {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setMinimumWidth(std::max(button->sizeHint().width(), MinButtonWidth));
        row->addWidget(button);
        return button;
    }

    QPushButton* yes_ = nullptr;  // both null in a box with one OK button
    QPushButton* no_ = nullptr;
};

}  // namespace

QString MsgCaption(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QCoreApplication::translate("Box", "Warnung");
    case MsgKind::Error: return QCoreApplication::translate("Box", "Fehler");
    case MsgKind::Information: return QCoreApplication::translate("Box", "Information");
    case MsgKind::Confirmation: return QCoreApplication::translate("Box", "Bestätigung");
    }
    return {};
}

void ShowOk(MsgKind kind, const QString& text, QWidget* parent, const QString& caption)
{
    MessageDialog dialog(kind, caption, text, false, parent);
    dialog.exec();
}

namespace {

QDialog* openBox(MessageDialog* dialog, std::function<void(bool)> done)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [done = std::move(done)](int result) { done(result == QDialog::Accepted); });
    dialog->show();
    return dialog;
}

}  // namespace

QDialog* OpenYesNo(MsgKind kind, const QString& text, QWidget* parent, std::function<void(bool)> done)
{
    return openBox(new MessageDialog(kind, {}, text, true, parent), std::move(done));
}

QDialog* OpenOk(MsgKind kind, const QString& text, QWidget* parent, const QString& caption, std::function<void()> done)
{
    return openBox(new MessageDialog(kind, caption, text, false, parent), [done = std::move(done)](bool) { done(); });
}

}  // namespace tiraluk
