#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

// A written document parsed back with libxml2, the way other programs will
// read the exported tracks.
class ParsedXml {
public:
    explicit ParsedXml(const std::string& text)
    {
        // Errors are reported once, with the document, by the caller.
        m_doc.reset(xmlReadMemory(text.data(), static_cast<int>(text.size()), "track.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    }

    bool WellFormed() const { return m_doc != nullptr; }

    std::string_view RootName() const { return Name(xmlDocGetRootElement(m_doc.get())); }

    // The text of the first element with this local name, in document order.
    std::string FirstText(std::string_view name) const
    {
        const xmlNode* node = Find(xmlDocGetRootElement(m_doc.get()), name);
        if (!node)
            return {};
        std::unique_ptr<xmlChar, decltype(&Free)> text(xmlNodeGetContent(node), &Free);
        return text ? reinterpret_cast<const char*>(text.get()) : "";
    }

    // Calls visit(node) for every element with this local name.
    template <class Visitor>
    void ForEach(std::string_view name, Visitor&& visit) const
    {
        Walk(xmlDocGetRootElement(m_doc.get()), [&](const xmlNode* node) {
            if (Name(node) == name)
                visit(node);
            return false;
        });
    }

    static std::string Attribute(const xmlNode* node, const char* name)
    {
        std::unique_ptr<xmlChar, decltype(&Free)> value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)),
                                                        &Free);
        return value ? reinterpret_cast<const char*>(value.get()) : "";
    }

private:
    struct DocFree {
        void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
    };

    static void Free(xmlChar* p) { xmlFree(p); }

    static std::string_view Name(const xmlNode* node)
    {
        return node ? reinterpret_cast<const char*>(node->name) : "";
    }

    // Depth first over the elements; stops when visit returns true.
    template <class Visitor>
    static const xmlNode* Walk(const xmlNode* node, Visitor&& visit)
    {
        for (; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE)
                continue;
            if (visit(node))
                return node;
            if (const xmlNode* found = Walk(node->children, visit))
                return found;
        }
        return nullptr;
    }

    static const xmlNode* Find(const xmlNode* root, std::string_view name)
    {
        return Walk(root, [&](const xmlNode* node) { return Name(node) == name; });
    }

    std::unique_ptr<xmlDoc, DocFree> m_doc;
};

// Stops the run with the document that broke a promise.
[[noreturn]] inline void FailWithDocument(const char* promise, const std::string& text)
{
    std::fprintf(stderr, "%s\n--- document ---\n%s\n--- end ---\n", promise, text.c_str());
    std::abort();
}

// Text that libxml2 itself reads back unchanged from a minimal document with
// only the markup characters escaped: valid UTF-8 of characters XML allows,
// without carriage returns (which XML reads as line feeds). A name like that
// must come back from an exported document exactly as it is.
inline bool IsPlainXmlText(std::string_view text)
{
    std::string doc = "<n>";
    for (const char c : text) {
        switch (c) {
        case '&': doc += "&amp;"; break;
        case '<': doc += "&lt;"; break;
        case '>': doc += "&gt;"; break;
        default: doc += c;
        }
    }
    doc += "</n>";
    const ParsedXml parsed(doc);
    return parsed.WellFormed() && parsed.FirstText("n") == text;
}
