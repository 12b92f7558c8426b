// Answers modal windows from a timer while the code under test sits in their
// nested event loop, and records what it saw. Each tick looks at the
// topmost modal window and hands it to the callback, which closes it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testing {

struct SeenBox {
    QString caption;
    QString text;
};

class ModalWatcher {
public:
    using Handler = std::function<void(QWidget* modal)>;

    explicit ModalWatcher(Handler handler) : handler_(std::move(handler))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != lastHandled_ && modal->isVisible()) {
                lastHandled_ = modal;
                handler_(modal);
            }
        });
        timer_.start();
    }

    // A handler for message boxes with one button: records caption and
    // text, then presses the button.
    static Handler answerBoxes(QList<SeenBox>& seen)
    {
        return [&seen](QWidget* modal) {
            QString text;
            for (const QLabel* label : modal->findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) {
                    text = label->text();
                    break;
                }
            }
            seen.append({modal->windowTitle(), text});
            const auto buttons = modal->findChildren<QPushButton*>();
            if (buttons.size() == 1) {
                buttons.front()->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
        };
    }

private:
    Handler handler_;
    QTimer timer_;
    QPointer<QWidget> lastHandled_;  // null again once that window is gone
};

}  // namespace testing
