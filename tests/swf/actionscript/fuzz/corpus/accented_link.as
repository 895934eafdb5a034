getURL("https://example.com/café?q=\u20ac", "_self");
trace("Grüß" + "e — \xe9");
