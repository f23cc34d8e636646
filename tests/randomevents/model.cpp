// SPDX-License-Identifier: MIT
#include "model.h"

#include "multi_step/form10.h"
#include "multi_step/steptest.h"
#include "shell/menu.h"
#include "single_question/choicetest.h"
#include "single_question/form2.h"
#include "single_question/form3.h"
#include "testsupport.h"

#include <QTextBoundaryFinder>

#include <array>

using namespace Qt::StringLiterals;

namespace randomevents {

namespace {

// Window names are compared with case, so the mixed spelling, form1 and form2 but Form3, has to
// match what the events carry.
const QString Menu = QStringLiteral("form1");

// The menu's letters A to J open these windows.
const std::array<QString, 10> Letters = {
    QStringLiteral("form2"),
    QStringLiteral("Form3"),
    QStringLiteral("Form4"),
    QStringLiteral("Form5"),
    QStringLiteral("Form6"),
    QStringLiteral("Form7"),
    QStringLiteral("Form8"),
    QStringLiteral("Form9"),
    QStringLiteral("Form10"),
    QStringLiteral("Form11"),
};

QString option(qsizetype number)
{
    return tk::numberedName(u"Option", number);
}

// The option number of a control named OptionN, or 0.
int optionNumber(const QString &control)
{
    if (!control.startsWith(u"Option"))
        return 0;
    // "Option" is six letters long, so Option10 gives 10. A tail that is no number makes toInt()
    // return 0, the same answer as for any other control.
    return control.mid(6).toInt();
}

// Keeps the order of the given texts: for a list, the position in the result is the ListIndex of
// the item.
QStringList textsOf(const std::vector<tk::ShownText> &texts, QStringView control)
{
    QStringList found;
    for (const tk::ShownText &text : texts) {
        if (QStringView(text.control) == control)
            found.append(tk::toQString(text.text));
    }
    return found;
}

// The single text of a control. With none, or with several, it returns a null string instead of
// picking one.
QString only(const std::vector<tk::ShownText> &texts, QStringView control)
{
    const QStringList found = textsOf(texts, control);
    return found.size() == 1 ? found.first() : QString();
}

QStringList strings(std::span<const tk::TextView> views)
{
    QStringList list;
    for (tk::TextView view : views)
        list.append(tk::toQString(view));
    return list;
}

// The options of a group; the one numbered chosen (0 for none) has the mark.
void markOptions(QHash<QString, ControlLook> &look, int count, int chosen)
{
    // Sets the mark of each option to true or false and leaves none unset, so a mark that should
    // have gone is caught as well. With count 4 and chosen 2, option 2 expects true and options 1,
    // 3 and 4 expect false.
    for (int number = 1; number <= count; ++number)
        look[option(number)].checked = number == chosen;
}

// Keeps no state and does not override click(): Model::apply() handles the menu's clicks itself,
// since they open windows, end the program or request an address.
class MenuModel : public WindowModel
{
public:
    QHash<QString, ControlLook> look() const override
    {
        QHash<QString, ControlLook> look;
        markOptions(look, 10, 0); // an option opens its test: none stays chosen
        return look;
    }
    QString describe() const override { return QStringLiteral("menu"); }
};

// Tests C to F: the analysis of the option chosen last.
class ChoiceModel : public WindowModel
{
public:
    explicit ChoiceModel(const single_question::ChoiceTestData &data)
        : m_data(data)
    {
        m_ownTexts = strings(data.analyses)
            << tk::toQString(data.intro) << tk::toQString(data.question);
    }

    int click(const Event &event) override
    {
        // Zero means that the control is no option, and the earlier choice then stands. A second
        // option replaces the first.
        if (const int number = optionNumber(event.control))
            m_chosen = number;
        return 0;
    }

    QHash<QString, ControlLook> look() const override
    {
        QHash<QString, ControlLook> look;
        look[QStringLiteral("Label1")].caption = tk::toQString(m_data.intro);
        // Without a question the caption stays unset, so Label2 is expected to keep its design
        // caption, not to be empty.
        if (!m_data.question.empty())
            look[QStringLiteral("Label2")].caption = tk::toQString(m_data.question);
        // Options count from 1 and the table from 0, so option 3 shows analyses[2]. Before any
        // choice the label is expected to be empty.
        look[tk::toQString(m_data.analysisLabel.name())].caption
            = m_chosen ? tk::toQString(m_data.analyses[m_chosen - 1]) : QString();
        markOptions(look, int(m_data.analyses.size()), m_chosen);
        return look;
    }

    QString describe() const override { return u"option chosen: " + QString::number(m_chosen); }

private:
    // Held by reference, so the table has to outlive this model. Model::open() passes tables that
    // are not tied to any window.
    const single_question::ChoiceTestData &m_data;
    int m_chosen = 0;
};

// Test A: the list's selection, and the analysis of the item selected last.
class ListModel : public WindowModel
{
public:
    // The introduction and the items come from the given texts, the analyses from the form's own
    // table. An item and its analysis share one index, so both lists have to keep their order.
    explicit ListModel(const std::vector<tk::ShownText> &texts)
        : m_intro(only(texts, u"Label1"))
        , m_items(textsOf(texts, u"list1"))
        , m_analyses(strings(single_question::Form2::analyses()))
    {
        m_ownTexts = m_analyses;
        m_ownTexts.append(m_intro);
    }

    int click(const Event &event) override
    {
        if (event.control != u"list1")
            return 0;
        // Once an item is selected, one stays selected.
        m_selected = event.listIndex;
        return 0;
    }

    QHash<QString, ControlLook> look() const override
    {
        QHash<QString, ControlLook> look;
        look[QStringLiteral("Label1")].caption = m_intro;
        // The analysis answers the item selected, and no other.
        look[QStringLiteral("Label2")].caption
            = m_selected >= 0 ? m_analyses[m_selected] : QString();
        ControlLook &list = look[QStringLiteral("list1")];
        list.items = m_items;
        list.listIndex = m_selected;
        return look;
    }

    QString describe() const override { return u"selected " + QString::number(m_selected); }

    int selected() const { return m_selected; }

private:
    QString m_intro;
    QStringList m_items;
    QStringList m_analyses;
    int m_selected = -1;
};

// Test B: a score per question; the analysis slot is their sum.
class TwoQuestionModel : public WindowModel
{
public:
    explicit TwoQuestionModel(const std::vector<tk::ShownText> &texts)
        : m_intro(only(texts, u"Label1"))
        , m_analyses(strings(single_question::Form3::analyses()))
    {
        m_ownTexts = m_analyses;
        m_ownTexts.append(m_intro);
    }

    // The score is looked up by option number, and entry 0 only fills the place of a missing
    // option. A new answer replaces the score of its question and does not add to it.
    int click(const Event &event) override
    {
        // 常看 and 不常看 of question one score 1 and 5; of question two, 1 and 3.
        static constexpr int Scores[] = {0, 1, 5, 1, 3};
        const int number = optionNumber(event.control);
        if (number == 1 || number == 2)
            m_first = Scores[number];
        else if (number == 3 || number == 4)
            m_second = Scores[number];
        return 0;
    }

    QHash<QString, ControlLook> look() const override
    {
        QHash<QString, ControlLook> look;
        look[QStringLiteral("Label1")].caption = m_intro;
        // The possible sums differ: 0 before any answer, 1 or 5 after question one alone, then 2,
        // 4, 6 or 8. Option 2 followed by option 3 gives 5 + 1, so slot 6.
        const int slot = m_first + m_second;
        look[QStringLiteral("Label2")].caption
            = slot < m_analyses.size() ? m_analyses[slot] : u"?"_s;
        // The two scores within a question differ, so the score alone tells which option has the
        // mark, and 0 means neither. No separate field for the chosen option is needed.
        look[option(1)].checked = m_first == 1;
        look[option(2)].checked = m_first == 5;
        look[option(3)].checked = m_second == 1;
        look[option(4)].checked = m_second == 3;
        // Question two waits for question one.
        look[option(3)].enabled = m_first != 0;
        look[option(4)].enabled = m_first != 0;
        return look;
    }

    QString describe() const override
    {
        return u"scores " + QString::number(m_first) + u" and " + QString::number(m_second);
    }

private:
    QString m_intro;
    QStringList m_analyses;
    int m_first = 0;
    int m_second = 0;
};

// Test G: each box's sentence of criteria, from its text at its last change.
class OrderingModel : public WindowModel
{
public:
    explicit OrderingModel(const std::vector<tk::ShownText> &texts)
        : m_intro(only(texts, u"Label1"))
    {
        m_ownTexts = {m_intro, Lists[0], Lists[1]};
    }

    int change(const Event &event) override
    {
        const int box = event.control == u"Text1" ? 0 : event.control == u"Text2" ? 1 : -1;
        if (box < 0)
            return 0;
        // Kept apart from the text because a box emptied again still counts as changed: its label
        // then shows the bare prefix, while a box never touched leaves its label empty.
        m_changed[box] = true;
        m_text[box] = event.text;
        // Reading up to six characters is enough to tell whether there are more than five. "12345"
        // brings up no message, "123456" brings up one, and the same holds for each later change
        // while the text stays too long.
        return characters(event.text, 6).size() > 5 ? 1 : 0;
    }

    QHash<QString, ControlLook> look() const override
    {
        QHash<QString, ControlLook> look;
        look[QStringLiteral("Label1")].caption = m_intro;
        look[QStringLiteral("Label2")].caption = Lists[0];
        look[QStringLiteral("Label3")].caption = Lists[1];
        for (int box = 0; box < 2; ++box) {
            look[tk::numberedName(u"Label", 4 + box)].caption
                = m_changed[box] ? sentence(box, m_text[box]) : QString();
            look[tk::numberedName(u"Text", 1 + box)].text = m_text[box];
        }
        return look;
    }

    // The sentences are built from what is typed, so they cannot all be listed in m_ownTexts. This
    // takes a text apart instead, word by word after the prefix, and accepts it if nothing is left
    // over.
    bool isOwnText(const QString &text) const override
    {
        if (WindowModel::isOwnText(text))
            return true;
        if (!text.startsWith(Prefix))
            return false;
        // The prefix and at most five words of one box.
        for (const auto &words : Words) {
            // Each box starts again right after the prefix, so a sentence that mixes words found
            // only in box one with words found only in box two is refused. The bare prefix passes
            // at once.
            QStringView rest = QStringView(text).mid(Prefix.size());
            int count = 0;
            while (!rest.isEmpty() && count < 5) {
                // The search skips entry 0, the empty word. Every text starts with it, so it would
                // match first and take nothing off the rest. No word of a box begins another, so
                // the first match is the only one.
                const auto word = std::find_if(words.begin() + 1, words.end(),
                    [&rest](const QString &word) { return rest.startsWith(word); });
                if (word == words.end())
                    break;
                rest = rest.mid(word->size());
                ++count;
            }
            if (rest.isEmpty())
                return true;
        }
        return false;
    }

    QString describe() const override
    {
        QStringList boxes;
        for (int box = 0; box < 2; ++box)
            boxes.append(m_changed[box]
                    ? QString(u"changed to " + QString::number(m_text[box].size()) + u" code units")
                    : u"never changed"_s);
        return boxes.join(u"; ");
    }

private:
    // A digit 1 to 5, half- or full-width, picks its word; any other
    // character picks nothing.
    static QString sentence(int box, const QString &text)
    {
        QString sentence = Prefix;
        // Characters that pick nothing still use up one of the five places. For the first box
        // "1x3" gives the words at 1 and 3, while "xxxxx1" gives the prefix alone because the 1 is
        // not read.
        const QList<char32_t> read = characters(text, 5);
        for (char32_t character : read) {
            // Stays 0 for anything but the accepted digits, and entry 0 of each word list is
            // empty, so the append below needs no condition. A full-width 3 minus a full-width 0
            // gives 3, as with half-width digits.
            int digit = 0;
            if (character >= U'1' && character <= U'5')
                digit = int(character - U'0');
            else if (character >= U'１' && character <= U'５')
                digit = int(character - U'０');
            sentence += Words[box][digit];
        }
        return sentence;
    }

    inline static const QString Prefix = QStringLiteral("你選擇異性的標準為:");
    inline static const QString Lists[2] = {
        QStringLiteral("(1) 1.火車 2.花 3.雪 4.水 5.山 "),
        QStringLiteral("(2) 1.火車 2.花 3.雪 4.樹 5.河流 "),
    };
    inline static const std::array<QString, 6> Words[2] = {
        {{{}, u"性 "_s, u"容貌 "_s, u"內涵 "_s, u"緣份 "_s, u"身材 "_s}},
        {{{}, u"性 "_s, u"外表 "_s, u"錢 "_s, u"學識 "_s, u"內在 "_s}},
    };

    QString m_intro;
    bool m_changed[2] = {false, false};
    QString m_text[2];
};

// Tests H and J: a step number, the option chosen at this step, Continue
// until the last step.
class StepModel : public WindowModel
{
public:
    // What sets the two step tests apart, so that one model serves both. The data is a reference
    // and has to outlive the model.
    struct Rules
    {
        const multi_step::StepTestData &data;
        int steps;
        int noChoiceStep; // its heading and analysis show at once; 0 if none
        bool headingWithQuestion;
        QString introLabel; // empty if none
        QString questionLabel;
        QString headingLabel;
        QString analysisLabel;
        int options;
    };

    explicit StepModel(Rules rules)
        : m_rules(std::move(rules))
    {
        // Read through the member, because the parameter has already been moved from.
        const multi_step::StepTestData &data = m_rules.data;
        m_ownTexts.append(tk::toQString(data.intro));
        for (const multi_step::Step &step : data.steps) {
            m_ownTexts << tk::toQString(step.question) << tk::toQString(step.heading)
                       << strings(step.analyses);
        }
    }

    int click(const Event &event) override
    {
        if (event.control == u"Command2") {
            // Nothing here stops the step from passing the end. look() disables Command2 at the
            // last step and Model::apply() refuses events on disabled controls, which keeps the
            // step a valid index. The choice is cleared because it belongs to the step just left.
            ++m_step;
            m_chosen = 0;
        } else if (const int number = optionNumber(event.control)) {
            m_chosen = number;
        }
        return 0;
    }

    QHash<QString, ControlLook> look() const override
    {
        const multi_step::Step &step = m_rules.data.steps[m_step - 1];
        // Steps count from 1, so a noChoiceStep of 0 matches none of them.
        const bool choiceless = m_step == m_rules.noChoiceStep;
        QHash<QString, ControlLook> look;
        if (!m_rules.introLabel.isEmpty())
            look[m_rules.introLabel].caption = tk::toQString(m_rules.data.intro);
        look[m_rules.questionLabel].caption = tk::toQString(step.question);
        // The heading shows for one of three reasons: the test shows it along with each question,
        // the step offers no choice, or an option has been chosen.
        const bool heading = m_rules.headingWithQuestion || choiceless || m_chosen;
        look[m_rules.headingLabel].caption = heading ? tk::toQString(step.heading) : QString();
        QString analysis;
        if (choiceless)
            analysis = tk::toQString(step.analyses[0]);
        else if (m_chosen)
            analysis = tk::toQString(step.analyses[m_chosen - 1]);
        look[m_rules.analysisLabel].caption = analysis;
        markOptions(look, m_rules.options, m_chosen);
        for (int number = 1; number <= m_rules.options; ++number) {
            // On the step without a choice the buttons are expected to be disabled and blank, and
            // the captions table is not read for it.
            ControlLook &button = look[option(number)];
            button.enabled = !choiceless;
            button.caption = choiceless ? QString() : tk::toQString(step.captions[number - 1]);
        }
        look[QStringLiteral("Command2")].enabled = m_step < m_rules.steps;
        return look;
    }

    bool finished() const override { return m_step == m_rules.steps; }

    QString describe() const override
    {
        return u"step " + QString::number(m_step) + u", option chosen: "
            + QString::number(m_chosen);
    }

private:
    Rules m_rules;
    int m_step = 1;
    int m_chosen = 0;
};

// Test I: the question asked, or the type reached with the last answer.
class FlowModel : public WindowModel
{
public:
    FlowModel()
    {
        for (const multi_step::FlowQuestion &row : multi_step::flowchart)
            m_ownTexts.append(tk::toQString(row.text));
        m_ownTexts += strings(multi_step::personalityTypes);
    }

    int click(const Event &event) override
    {
        const int number = optionNumber(event.control);
        if (number != 1 && number != 2)
            return 0;
        // The row is that of the question still being asked, so it has to be read before
        // m_question moves on.
        const multi_step::Successor next = row().answers[number - 1].next;
        if (next.kind == multi_step::Successor::Kind::Question) {
            // The choice stays 0 here, so the next question is expected to start with neither
            // option marked.
            m_question = next.number;
        } else {
            // m_question is left as it is: the last question stays on show with the chosen answer
            // marked. From then on look() has both options disabled, so apply() lets no later
            // click change the type.
            m_type = next.number;
            m_chosen = number;
        }
        return 0;
    }

    QHash<QString, ControlLook> look() const override
    {
        QHash<QString, ControlLook> look;
        look[QStringLiteral("Label1")].caption = tk::toQString(row().text);
        look[QStringLiteral("Label2")].caption
            = m_type ? tk::toQString(multi_step::personalityTypes[m_type - 1]) : QString();
        markOptions(look, 2, m_chosen);
        for (int number = 1; number <= 2; ++number) {
            ControlLook &button = look[option(number)];
            button.caption = tk::toQString(row().answers[number - 1].caption);
            button.enabled = m_type == 0;
        }
        return look;
    }

    bool finished() const override { return m_type != 0; }

    QString describe() const override
    {
        const QString question = QString::number(m_question);
        if (m_type)
            return u"type " + QString::number(m_type) + u" after question " + question;
        return u"asking question " + question;
    }

private:
    const multi_step::FlowQuestion &row() const { return multi_step::flowchart[m_question - 1]; }

    int m_question = 1;
    int m_type = 0;
    int m_chosen = 0;
};

} // namespace

QString Event::describe() const
{
    QString what
        = (kind == Kind::Click ? u"Click of "_s : u"Change of "_s) + window + u'.' + control;
    if (kind == Kind::Click && control.startsWith(u"list"))
        what += u" (ListIndex " + QString::number(listIndex) + u')';
    return what;
}

// Two changes of the same box are equal even if their texts differ. The list position counts only
// for the Click of a control whose name starts with "list"; for other controls it is ignored.
bool Event::operator==(const Event &other) const
{
    return kind == other.kind && window == other.window && control == other.control
        && (kind != Kind::Click || !control.startsWith(u"list") || listIndex == other.listIndex);
}

int WindowModel::click(const Event &)
{
    return 0;
}

int WindowModel::change(const Event &)
{
    return 0;
}

// The empty text is accepted for any label. Other texts have to match a listed one exactly, so a
// window that composes its texts overrides this.
bool WindowModel::isOwnText(const QString &text) const
{
    return text.isEmpty() || m_ownTexts.contains(text);
}

// Messages and addresses are counted from here, so totals from an earlier start do not carry over.
// Until this has run there is no state to refer to.
void Model::start()
{
    m_ended = false;
    m_messages = 0;
    m_addresses.clear();
    open(Menu);
}

QString Model::apply(const Event &event)
{
    // This check has to come first: once the program has ended m_state is null, and the look()
    // call below would dereference it.
    if (m_ended)
        return u"the program has ended, yet " + event.describe() + u" was raised";
    if (event.window != m_window)
        return event.describe() + u" was raised while " + m_window + u" shows";
    // Compares an optional with false: a control that is missing from the look, or has no
    // expectation about being enabled, does not equal false and so passes.
    if (m_state->look().value(event.control).enabled == false)
        return event.describe() + u" was raised on a disabled control";

    if (event.kind == Event::Kind::Change) {
        m_messages += m_state->change(event);
        return {};
    }
    if (m_window == Menu) {
        // Option3 opens Letters[2], which is Form4. Opening replaces m_state, so the menu's model
        // is gone after this call.
        if (const int letter = optionNumber(event.control))
            open(Letters.at(letter - 1));
        else if (event.control == u"Command1")
            close();
        else if (event.control == u"Label14")
            m_addresses.append(testsupport::homePageAddress());
        else if (event.control == u"Label15")
            m_addresses.append(testsupport::emailAddress());
        return {};
    }
    // In a test window Command1 leads back to the menu, while on the menu it ends the program. It
    // is caught here, so the window models do not get to see it.
    if (event.control == u"Command1")
        open(Menu);
    else
        m_messages += m_state->click(event);
    return {};
}

// Leaves no window and no state, so state() must not be called until start() has run again.
void Model::close()
{
    m_ended = true;
    m_window.clear();
    m_state.reset();
}

// Builds a new model each time, so a window opened again starts with nothing chosen and at its
// first step or question.
void Model::open(const QString &window)
{
    m_window = window;
    m_freshOpening = true;
    // The menu returns early because its model needs no texts, so the text source is not asked for
    // them.
    if (window == Menu) {
        m_state = std::make_unique<MenuModel>();
        return;
    }
    const std::vector<tk::ShownText> texts = m_texts(window);
    if (window == u"form2") {
        m_state = std::make_unique<ListModel>(texts);
    } else if (window == u"Form3") {
        m_state = std::make_unique<TwoQuestionModel>(texts);
    } else if (window == u"Form8") {
        m_state = std::make_unique<OrderingModel>(texts);
    } else if (window == u"Form9") {
        // Six steps with two options each; step 2 has no choice, and the heading otherwise waits
        // for an answer.
        m_state = std::make_unique<StepModel>(StepModel::Rules {
            multi_step::form9, 6, 2, false, u"Label1"_s, u"Label2"_s, u"Label3"_s, u"Label4"_s, 2});
    } else if (window == u"Form10") {
        m_state = std::make_unique<FlowModel>();
    } else if (window == u"Form11") {
        // Eight steps with four options each, all with a choice. The heading shows along with the
        // question, and the empty name means no label is expected to show the introduction.
        m_state = std::make_unique<StepModel>(StepModel::Rules {
            multi_step::form11, 8, 0, true, {}, u"Label1"_s, u"Label2"_s, u"Label3"_s, 4});
    } else {
        static const QHash<QString, const single_question::ChoiceTestData *> Choices = {
            {u"Form4"_s, &single_question::form4},
            {u"Form5"_s, &single_question::form5},
            {u"Form6"_s, &single_question::form6},
            {u"Form7"_s, &single_question::form7},
        };
        const single_question::ChoiceTestData *data = Choices.value(window);
        // The names handled above and the four in this table are all that open() knows. Any other
        // gives a null pointer, which stops a debug build here, before the dereference below.
        Q_ASSERT(data);
        m_state = std::make_unique<ChoiceModel>(*data);
    }
}

QList<char32_t> characters(const QString &text, qsizetype limit)
{
    QList<char32_t> read;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    // Each round takes one cluster, from start up to end. The loop stops at the limit or when the
    // finder returns -1 at the end of the text, so an empty text gives an empty list.
    for (qsizetype start = 0; read.size() < limit;) {
        const qsizetype end = clusters.toNextBoundary();
        if (end < 0)
            break;
        const QChar unit = text.at(start);
        // Only the first code point of the cluster is kept: an e followed by a combining accent
        // counts once, as e. A surrogate pair is joined first, and only if both halves lie within
        // the cluster; a lone half is kept as its own value.
        read.append(unit.isHighSurrogate() && start + 1 < end && text.at(start + 1).isLowSurrogate()
                ? QChar::surrogateToUcs4(unit, text.at(start + 1))
                : char32_t(unit.unicode()));
        start = end;
    }
    return read;
}

} // namespace randomevents
