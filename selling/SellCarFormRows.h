#pragma once

#include "selling/SellCarForm.h"

#include <QList>
#include <QObject>

class QLabel;
class QPlainTextEdit;
class QWidget;
class SegmentedControl;
class TableView;
class TextField;
class carConfigretionSpotCell;
struct IndexPath;

// The sell form's rows after the photos: the eight facts, the highlights, the three
// contact rows and the description, with their controls, section headers and footers
// and the cards behind them. The sell forms edit them; the view of a published car
// shows them read-only under its own photo row. The cells are the owner's: the table
// shows these very widgets, made once.
class SellCarFormRows : public QObject
{
    Q_OBJECT
public:
    enum Section { PhotoSection, FactsSection, SpotsSection, ContactSection, DescriptionSection, SectionCount };
    // The fact rows that open a choice.
    enum class Choice { None, Model, RegistrationDate, City, Colour };

    static constexpr int rowHeight = 44;
    static constexpr int tableHeaderHeight = 11;
    static constexpr int sectionHeaderHeight = 20;
    static constexpr int sectionFooterHeight = 17;

    // Makes every row at once, inside `owner` (the screen) until the table takes them.
    explicit SellCarFormRows(QWidget *owner);

    static int numberOfRowsInSection(int section);
    // Section 0 is the owner's photo row of `photoRowHeight`.
    static double heightForRow(const IndexPath &indexPath, double photoRowHeight);
    static double heightForHeaderInSection(int section);
    static double heightForFooterInSection(int section);
    static QWidget *viewForHeaderInSection(int section);
    static QWidget *viewForFooterInSection(int section);
    static QWidget *tableHeaderView();
    static Choice choiceAt(const IndexPath &indexPath);

    // The cell of a row of sections 1 to 4; null for the photo row.
    QWidget *cellForRow(const IndexPath &indexPath);
    // The five cards, behind the rows: `photoCard` first, as high as the photo row.
    void addBackGroundViews(TableView *tableView, QWidget *photoCard, double photoRowHeight);
    // Locks every field, the segments and the highlights.
    void setReadOnly(bool readOnly);

    TextField *vinCodeField() const { return m_vinCodeField; }
    QLabel *brandLable() const { return m_brandLable; }
    QLabel *cardDateLabel() const { return m_cardDateLabel; }
    QLabel *cityLocationLabel() const { return m_cityLocationLabel; }
    TextField *carMileageField() const { return m_carMileageField; }
    TextField *ownedTimesField() const { return m_ownedTimesField; }
    QLabel *carColorLabel() const { return m_carColorLabel; }
    TextField *expectPriceField() const { return m_expectPriceField; }
    carConfigretionSpotCell *spotCell() const { return m_spotCell; }
    TextField *ownerNameField() const { return m_ownerNameField; }
    SegmentedControl *ownerSexSeg() const { return m_ownerSexSeg; }
    TextField *ownerContactNumberField() const { return m_ownerContactNumberField; }
    QPlainTextEdit *carDescriptionTextView() const { return m_carDescriptionTextView; }

    // What the form holds now, for the validation; the photos and the login are the owner's.
    SellCarForm::Entries entries() const;
    // Ends the editing of whichever field or text view has it, which writes its value.
    void endEditing();

signals:
    // A field's editing ended with `text`.
    void textEntryEnded(SellCarForm::TextEntry entry, const QString &text);

private:
    TextField *setUpField(TextField *field, const QString &name, SellCarForm::TextEntry entry, bool digitsOnly);
    void buildCells();

    TextField *m_vinCodeField = nullptr;
    QLabel *m_brandLable = nullptr;
    QLabel *m_cardDateLabel = nullptr;
    QLabel *m_cityLocationLabel = nullptr;
    TextField *m_carMileageField = nullptr;
    TextField *m_ownedTimesField = nullptr;
    QLabel *m_carColorLabel = nullptr;
    TextField *m_expectPriceField = nullptr;
    carConfigretionSpotCell *m_spotCell = nullptr;
    TextField *m_ownerNameField = nullptr;
    SegmentedControl *m_ownerSexSeg = nullptr;
    TextField *m_ownerContactNumberField = nullptr;
    QPlainTextEdit *m_carDescriptionTextView = nullptr;
    QWidget *m_descriptionCell = nullptr;
    QList<QWidget *> m_factCells;
    QList<QWidget *> m_contactCells;
};
