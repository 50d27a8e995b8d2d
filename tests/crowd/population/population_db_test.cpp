/*
 * Checks the XML form of populationDB in both directions: what toXml writes, and what fromXml
 * accepts or refuses. One sample value feeds the writing test and the round trip, so the text and
 * the value read back are judged against the same data. Hand-written documents then cover layouts
 * that toXml does not produce and input that must be refused. fromXml returns an empty result on
 * refusal and puts the reason in its error argument, so the tests check the result before they
 * look inside it.
 */
#include <gtest/gtest.h>

#include "crowd/population/population_db.hpp"

using namespace crowd;

namespace {

// Builds a new value on each call, so a test can change its copy or compare against a second call.
// The two workers are opposites: the baker fills the nine fields whose order is checked below,
// while the farmer leaves most at their defaults.
populationDB sampleTown() {
    ActorData a;
    a.quantidade = 60;
    a.adults = {"Folkvale/Citizens/Adult", "Folkvale/Citizens/Elder"};
    a.children = {"Folkvale/Citizens/Child"};
    // 12.5 and -3.25 have exact binary values, but 0.1f does not. The round trip therefore holds
    // only if the writer prints enough digits for the reader to get the same float back.
    a.anchors = {{12.5f, 0, -3.25f}, {-40, 0.1f, 7}};
    a.anchorRadius = 10;
    a.anchorHeight = 2;
    TrabalhadorData baker;
    baker.tipo = 1;
    baker.count = 2;
    baker.nome = "Folkvale/Workers/Baker";
    baker.posicao = {1.1f, 0, 2.2f};
    baker.raioAtracao = 4.5f;
    baker.animacao = "state1";
    baker.delivery = {30, 0, 31};
    baker.freedom = 0.1f;
    baker.animacao2 = "state9";
    TrabalhadorData farmer;  // no template, no clips: those fields stay out of the file
    farmer.count = 1;
    // The farmer must stay last: the writing test finds its element by searching backwards from
    // the end of the text.
    a.worker = {baker, farmer};
    populationDB db;
    db.list.push_back(a);
    return db;
}

}  // namespace

// Pins the text itself, which the round trip cannot do: a writer and a reader that shared a wrong
// element name would still agree with each other.
TEST(PopulationDbTest, WritesTheSerializerFormWithEscapedNamesInDeclarationOrder) {
    std::string xml = sampleTown().toXml();
    ASSERT_GE(xml.size(), 3u);
    // These three bytes are the UTF-8 byte order mark, which has to come before the XML
    // declaration.
    EXPECT_EQ(xml.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(xml.find("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), std::string::npos);
    EXPECT_NE(xml.find("<populationDB xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"),
              std::string::npos);
    // The three attributes sit in one literal, so their order and spacing are pinned along with
    // their values. _x003A_ is the escaped form of a colon (code 0x3A), which keeps it out of the
    // XML name.
    EXPECT_NE(xml.find("<ActorData Quantos_x003A_=\"60\" AnchorRadius_x003A_=\"10\" AnchorHeight_x003A_=\"2\">"),
              std::string::npos);
    // Looks for presence only; position is left to the two loops that follow.
    for (const char* name : {"<Adultos_x003A_>Folkvale/Citizens/Adult</Adultos_x003A_>",
                             "<Criancas_x003A_>", "<Position_x003A_>", "<Anchors_x003A_>",
                             "<Trabalhador_x003A_>", "<Workers_x003A_>", "<x>12.5</x>", "<z>-3.25</z>",
                             "<freedom>0.1</freedom>"})
        EXPECT_NE(xml.find(name), std::string::npos) << name;
    // Each element must start later than the one before it. A missing one gives npos, the largest
    // size_t, so the comparison after it fails; the last name has no comparison after it, but the
    // loop above has already looked for it.
    auto order = {"<Citizens>", "<Children>", "<Position_x003A_>", "<Trabalhador_x003A_>"};
    std::size_t last = 0;
    for (const char* element : order) {
        std::size_t at = xml.find(element);
        EXPECT_GT(at, last) << element;
        last = at;
    }
    // The order of a worker's fields, tried on the baker because it has them all. The closing
    // bracket matters: "<animacao>" does not match inside "<animacao2>".
    auto fields = {"<tipo>", "<count>", "<nome>", "<posicao>", "<raioAtracao>", "<animacao>",
                   "<delivery>", "<freedom>", "<animacao2>"};
    last = 0;
    for (const char* f : fields) {
        // Searching from the previous hit makes order part of the test: a field written earlier
        // than its predecessor is not found at its own place.
        std::size_t at = xml.find(f, last);
        EXPECT_NE(at, std::string::npos) << f;
        last = at;
    }
    // The farmer has no name or clips: those elements are absent, not empty.
    std::size_t farmer = xml.rfind("<Workers_x003A_>");
    // Both searches start at the last worker's opening tag. From the top of the text they would
    // find the baker's name and clip instead.
    EXPECT_EQ(xml.find("<nome>", farmer), std::string::npos);
    EXPECT_EQ(xml.find("<animacao>", farmer), std::string::npos);
}

// Compares whole values, so a field that is lost or rounded on the way shows up. The farmer covers
// the elements left out of the file: they must come back as the defaults they had.
TEST(PopulationDbTest, WhatTheSaverWritesTheLoaderReadsBackUnchanged) {
    std::string error;
    auto db = populationDB::fromXml(sampleTown().toXml(), error);
    // Stops the test when reading failed, since the next line dereferences the result.
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(*db, sampleTown());
}

// The attributes and the namespace declarations also come in another order than toXml uses, so the
// reader has to look them up by name and not by position.
TEST(PopulationDbTest, AnotherWritersLayoutReadsTheSame) {
    // CRLF line ends, tab indentation, single quotes, empty elements written as <X />.
    std::string xml =
        "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\r\n"
        "<populationDB xmlns:xsd='http://www.w3.org/2001/XMLSchema' "
        "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>\r\n"
        "\t<Population>\r\n"
        "\t\t<ActorData AnchorRadius_x003A_='7' Quantos_x003A_='3' AnchorHeight_x003A_='0'>\r\n"
        "\t\t\t<Citizens>\r\n\t\t\t\t<Adultos_x003A_>A</Adultos_x003A_>\r\n\t\t\t</Citizens>\r\n"
        "\t\t\t<Children />\r\n"
        "\t\t\t<Position_x003A_>\r\n\t\t\t\t<Anchors_x003A_><x>1</x><y>0</y><z>2.5E+1</z></Anchors_x003A_>\r\n"
        "\t\t\t</Position_x003A_>\r\n"
        "\t\t\t<Trabalhador_x003A_ />\r\n"
        "\t\t</ActorData>\r\n"
        "\t</Population>\r\n"
        "</populationDB>\r\n";
    std::string error;
    auto db = populationDB::fromXml(xml, error);
    ASSERT_TRUE(db) << error;
    ASSERT_EQ(db->list.size(), 1u);
    const auto& a = db->list[0];
    EXPECT_EQ(a.quantidade, 3);
    EXPECT_EQ(a.anchorRadius, 7);
    EXPECT_EQ(a.adults, std::vector<std::string>{"A"});
    // An element written as <Children /> gives an empty list and is no error.
    EXPECT_TRUE(a.children.empty());
    ASSERT_EQ(a.anchors.size(), 1u);
    // z is written as 2.5E+1, that is 2.5 times 10, so exponent notation has to be read as 25.
    EXPECT_EQ(a.anchors[0], platform::Vector3(1, 0, 25));
    EXPECT_TRUE(a.worker.empty());
}

// Covers the list at two sizes, two entries and none. No entry at all is a valid population, not a
// failed read.
TEST(PopulationDbTest, SeveralEntriesAndAnEmptyPopulationAreValid) {
    populationDB two = sampleTown();
    // The argument is an element of the very vector that grows; std::vector has to handle that
    // even when push_back reallocates.
    two.list.push_back(two.list[0]);
    two.list[1].quantidade = 5;
    std::string error;
    auto back = populationDB::fromXml(two.toXml(), error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->list.size(), 2u);
    // This document has no byte order mark, declaration or namespaces, so the reader must not
    // require them.
    auto empty = populationDB::fromXml("<populationDB><Population /></populationDB>", error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->list.empty());
}

// Each row must give an empty result and an error that contains the expected text. The message is
// compared as a substring, so a row can leave out the line number or the allowed range that
// follows.
TEST(PopulationDbTest, BadDocumentsAreRefusedWithWhatAndWhere) {
    struct Case {
        const char* name;
        std::string xml;
        std::string expected;
    } cases[] = {
        {"not XML", "<populationDB><Population>", "the document does not parse"},
        {"wrong root", "<people/>", "the root element is \"people\""},
        {"negative count",
         "<populationDB><Population>\n<ActorData Quantos_x003A_=\"-4\" /></Population></populationDB>",
         "Quantos: is negative: -4 (line 2)"},
        {"radius not a number",
         "<populationDB><Population><ActorData AnchorRadius_x003A_=\"wide\" /></Population></populationDB>",
         "AnchorRadius: is not a whole number: \"wide\" (line 1)"},
        {"anchor coordinate not a number",
         "<populationDB><Population><ActorData><Position_x003A_>\n\n<Anchors_x003A_><x>NaN</x>"
         "</Anchors_x003A_></Position_x003A_></ActorData></Population></populationDB>",
         "anchor x is not a number: \"NaN\" (line 3)"},
        {"worker count negative",
         "<populationDB><Population><ActorData><Trabalhador_x003A_><Workers_x003A_><count>-1</count>"
         "</Workers_x003A_></Trabalhador_x003A_></ActorData></Population></populationDB>",
         "worker count is negative: -1"},
        {"worker type out of range",
         "<populationDB><Population><ActorData><Trabalhador_x003A_><Workers_x003A_><tipo>3</tipo>"
         "</Workers_x003A_></Trabalhador_x003A_></ActorData></Population></populationDB>",
         "worker tipo must be 0 or 1: 3"},
        // Counts, radii and coordinates past their sane range are refused like bad numbers.
        {"quantity past the ceiling",
         "<populationDB><Population><ActorData Quantos_x003A_=\"100001\" /></Population></populationDB>",
         "Quantos: is more than 100000: 100001"},
        {"quantity past an int",
         "<populationDB><Population><ActorData Quantos_x003A_=\"99999999999999999999\" /></Population></populationDB>",
         "Quantos: is more than 100000: 99999999999999999999"},
        {"quantity as a float",
         "<populationDB><Population><ActorData Quantos_x003A_=\"1e30\" /></Population></populationDB>",
         "Quantos: is not a whole number: \"1e30\""},
        {"radius past the ceiling",
         "<populationDB><Population><ActorData AnchorRadius_x003A_=\"5000\" /></Population></populationDB>",
         "AnchorRadius: is more than 1000: 5000"},
        {"height past the ceiling",
         "<populationDB><Population><ActorData AnchorHeight_x003A_=\"-5000\" /></Population></populationDB>",
         "AnchorHeight: is out of range: -5000 (from -1000 to 1000)"},
        {"anchor far away",
         "<populationDB><Population><ActorData><Position_x003A_><Anchors_x003A_><x>1e300</x>"
         "</Anchors_x003A_></Position_x003A_></ActorData></Population></populationDB>",
         "anchor x is out of range: 1e300 (from -100000 to 100000)"},
        {"anchor past a float",
         "<populationDB><Population><ActorData><Position_x003A_><Anchors_x003A_><z>1e400</z>"
         "</Anchors_x003A_></Position_x003A_></ActorData></Population></populationDB>",
         "anchor z is not a number: \"1e400\""},
        {"a billion workers",
         "<populationDB><Population><ActorData><Trabalhador_x003A_><Workers_x003A_><count>1000000000</count>"
         "</Workers_x003A_></Trabalhador_x003A_></ActorData></Population></populationDB>",
         "worker count is more than 1000: 1000000000"},
        {"worker radius past the ceiling",
         "<populationDB><Population><ActorData><Trabalhador_x003A_><Workers_x003A_><raioAtracao>1e30</raioAtracao>"
         "</Workers_x003A_></Trabalhador_x003A_></ActorData></Population></populationDB>",
         "worker raioAtracao is more than 1000: 1e30"},
        {"worker delivery far away",
         "<populationDB><Population><ActorData><Trabalhador_x003A_><Workers_x003A_><delivery><y>-1e9</y></delivery>"
         "</Workers_x003A_></Trabalhador_x003A_></ActorData></Population></populationDB>",
         "worker delivery y is out of range: -1e9"},
    };
    for (const auto& c : cases) {
        // A new string for each row, so that a message left by the previous row cannot satisfy
        // this one.
        std::string error;
        EXPECT_FALSE(populationDB::fromXml(c.xml, error)) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}
