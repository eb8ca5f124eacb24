/*
 * Builds a modal form from the page source's main options, with a combo box for each choice option
 * and a spin box for every other option, captioned in the operator's words. Each edit goes to the
 * device at once through apply, which then queues rebuild so the whole form is read back from the
 * device. hook wraps this as the page source's options-dialog callback: it makes a fresh dialog on
 * each call and returns whether it was accepted.
 */
#include "scan/ScannerOptionsDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The row captions, by the device's option names.
QString optionCaption(const scanner::DeviceOption& option)
{
    // Three option names get fixed captions; other options use the device's title, or the bare
    // name when the title is empty.
    if (option.name == QLatin1String("source"))
        return QStringLiteral("扫描来源");
    if (option.name == QLatin1String("mode"))
        return QStringLiteral("扫描模式");
    if (option.name == QLatin1String("resolution"))
        return QStringLiteral("分辨率（dpi）");
    return option.title.isEmpty() ? option.name : option.title;
}

// The well-known values in the operator's words; the device keeps its own
// names, and a value not known here is shown as the device names it.
QString valueCaption(const QString& value)
{
    static const struct {
        const char* device;
        const char* shown;
    } known[] = {
        { "Flatbed", "平板" },
        { "Automatic Document Feeder", "自动进纸器" },
        { "ADF", "自动进纸器" },
        { "ADF Front", "自动进纸器（正面）" },
        { "ADF Back", "自动进纸器（背面）" },
        { "ADF Duplex", "自动进纸器（双面）" },
        { "Duplex", "双面" },
        { "Transparency Adapter", "透射稿" },
        { "Gray", "灰度" },
        { "Grey", "灰度" },
        { "Color", "彩色" },
        { "Colour", "彩色" },
        { "Lineart", "黑白" },
        { "Line Art", "黑白" },
        { "Binary", "黑白" },
        { "Halftone", "半色调" },
    };
    for (const auto& k : known) {
        // Matched regardless of case, so "color" and "COLOR" both show the caption given for
        // "Color".
        if (value.compare(QLatin1String(k.device), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(k.shown);
    }
    return value;
}

} // namespace

ScannerOptionsDialog::ScannerOptionsDialog(scanner::PageSource& source, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , m_source(source)
    , m_form(new QFormLayout)
    , cmdOK(new QPushButton(QStringLiteral("确定"), this))
    , cmdCancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("ScannerOptionsDialog"));
    setWindowTitle(QStringLiteral("扫描设置"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // With autoDefault off, Enter keeps pressing 确定 even while 取消 has focus.
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(m_form);
    top->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The form is filled before the dialog is shown, from the options the device holds now.
    rebuild();
}

scanner::PageSource::OptionsDialog ScannerOptionsDialog::hook(QWidget* owner)
{
    // If the owner is deleted before a scan, the guard yields null and the dialog opens without a
    // parent.
    QPointer<QWidget> guard(owner);
    return [guard](scanner::PageSource& source) {
        ScannerOptionsDialog dlg(source, guard.data());
        // True only for 确定; 取消 or closing the window returns false.
        return dlg.exec() == QDialog::Accepted;
    };
}

void ScannerOptionsDialog::rebuild()
{
    // removeRow also deletes the row's widgets, so every editor is new after each rebuild.
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    for (const scanner::DeviceOption& o : m_source.mainOptions()) {
        const QString name = o.name;
        QWidget* editor = nullptr;
        if (o.kind == scanner::DeviceOption::Kind::Choice) {
            auto* box = new QComboBox(this);
            box->setObjectName(QStringLiteral("cbo_") + name);
            // Each item shows the caption but keeps the device's own value as data, and apply
            // sends that value.
            for (const QString& c : o.choices)
                box->addItem(valueCaption(c), c);
            // A value that is not among the choices gives -1, which is shown as the first entry.
            box->setCurrentIndex(std::max<qsizetype>(0, o.choices.indexOf(o.value)));
            connect(box, &QComboBox::activated, this,
                [this, box, name] { apply(name, box->currentData().toString()); });
            editor = box;
        } else {
            auto* spin = new QDoubleSpinBox(this);
            spin->setObjectName(QStringLiteral("spn_") + name);
            // A step of 0 or a whole step shows no decimals; a step of 0.5 shows two.
            const bool whole = o.step == 0 || std::fmod(o.step, 1.0) == 0;
            spin->setDecimals(whole ? 0 : 2);
            // An option whose maximum is not above its minimum gets 0 to 1e6, so any value in that
            // span can be typed.
            if (o.maximum > o.minimum)
                spin->setRange(o.minimum, o.maximum);
            else
                spin->setRange(0, 1e6);
            if (o.step > 0)
                spin->setSingleStep(o.step);
            spin->setValue(o.value.toDouble());
            // With keyboard tracking off, typing sends nothing until editing finishes.
            spin->setKeyboardTracking(false);
            connect(spin, &QDoubleSpinBox::editingFinished, this,
                [this, spin, name] { apply(name, QString::number(spin->value())); });
            editor = spin;
        }
        m_form->addRow(optionCaption(o), editor);
    }
}

void ScannerOptionsDialog::apply(const QString& name, const QString& value)
{
    // A refused value simply does not stay: the dialog shows what the
    // device holds.
    m_source.setOption(name, value);
    // Rebuilt after the signal has returned: the sender is one of the rows.
    QMetaObject::invokeMethod(this, &ScannerOptionsDialog::rebuild, Qt::QueuedConnection);
}
