// Runs the SQL of a file in a DuckDB database, statement by statement, as a
// user's client would, and prints each result's rows as JSON lines (values
// as DuckDB turns them into JSON). Usage: node run-sql.js DATABASE FILE
"use strict";
const fs = require("fs");
const duckdb = require("@duckdb/node-api");

async function main() {
    const [database, file] = process.argv.slice(2);
    const instance = await duckdb.DuckDBInstance.create(database);
    const connection = await instance.connect();
    const statements = await connection.extractStatements(fs.readFileSync(file, "utf8"));
    for (let i = 0; i < statements.count; ++i) {
        const prepared = await statements.prepare(i);
        const reader = await prepared.runAndReadAll();
        const names = reader.columnNames();
        for (const row of reader.getRowsJson()) {
            const record = {};
            names.forEach((name, at) => { record[name] = row[at]; });
            process.stdout.write(JSON.stringify(record) + "\n");
        }
    }
    connection.closeSync();
}

main().catch((error) => {
    process.stderr.write(String(error && error.message ? error.message : error) + "\n");
    process.exit(1);
});
